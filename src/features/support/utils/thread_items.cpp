/*
 * Prepares a ticket's messages for display: threadItems compares each message with the one before
 * it to mark where a day begins and which messages join a group, and dayLabel words the day. The
 * day a message falls on depends on the time zone, so dates are taken through inZone.
 */
#include "features/support/utils/thread_items.h"

#include "core/i18n/translator.h"

#include <QLocale>

namespace corvanta {

bool isSupportSide(const SupportMessage &message)
{
    return message.authorKind == u"SUPPORT";
}

QDateTime inZone(Instant instant, const QTimeZone &zone)
{
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, zone);
}

QList<ThreadItem> threadItems(const QList<SupportMessage> &messages, const QTimeZone &zone)
{
    QList<ThreadItem> items;
    items.reserve(messages.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        ThreadItem item{messages[i]};
        if (i == 0) {
            item.newDay = true;
            items.append(item);
            continue;
        }
        const SupportMessage &previous = messages[i - 1];
        item.newDay =
            inZone(item.message.createdAt, zone).date() != inZone(previous.createdAt, zone).date();
        const auto gap = item.message.createdAt - previous.createdAt;
        // Messages join when the same side wrote both on one day, less than kThreadGroupGap apart;
        // a negative gap, from messages out of order, starts a new group.
        item.joinsGroup = isSupportSide(item.message) == isSupportSide(previous) && !item.newDay &&
                          gap >= gap.zero() && gap < kThreadGroupGap;
        items.append(item);
    }
    return items;
}

QLocale supportDateLocale(const Translator &translator)
{
    return QLocale(translator.language() == u"bn" ? QLocale::Bengali : QLocale::English);
}

// The date and now must be in the same zone, or today and yesterday shift. Within the current year
// the weekday takes the place of the year: "Tue, 4 Mar" as against "4 Mar 2024".
QString dayLabel(const QDate &date, const QDateTime &now, const Translator &translator)
{
    if (date == now.date())
        return translator.tr(QStringLiteral("support.today"));
    if (date == now.addSecs(-qint64{24} * 60 * 60).date())
        return translator.tr(QStringLiteral("support.yesterday"));
    const QLocale locale = supportDateLocale(translator);
    return date.year() == now.date().year() ? locale.toString(date, QStringLiteral("ddd, d MMM"))
                                            : locale.toString(date, QStringLiteral("d MMM yyyy"));
}

} // namespace corvanta
