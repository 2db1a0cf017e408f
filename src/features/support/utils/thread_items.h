#pragma once

#include "domain/instant.h"
#include "domain/support_records.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace corvanta {

class Translator;

// One message of a thread as it is laid out: whether a day separator goes above it, and whether
// its bubble continues the group of the bubble above.
struct ThreadItem
{
    SupportMessage message;
    bool newDay = false;
    bool joinsGroup = false;

    friend bool operator==(const ThreadItem &, const ThreadItem &) = default;
};

// Bubbles of one side less than this apart on one day form a group.
inline constexpr std::chrono::seconds kThreadGroupGap{300};

bool isSupportSide(const SupportMessage &message);
QDateTime inZone(Instant instant, const QTimeZone &zone);

// The messages in the order received, days compared on the clock of `zone`.
QList<ThreadItem> threadItems(const QList<SupportMessage> &messages, const QTimeZone &zone);

// "support.today", "support.yesterday" (the date 24 hours before `now`), otherwise the date with
// its weekday in the current year and with its year before it.
QString dayLabel(const QDate &date, const QDateTime &now, const Translator &translator);

// The locale that dates of the support desk are written in: Bengali for "bn", English otherwise.
QLocale supportDateLocale(const Translator &translator);

} // namespace corvanta
