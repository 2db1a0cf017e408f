#pragma once

#include "domain/json.h"

#include <QStringList>

namespace corvanta {

// Today's figures of the active store. A figure that is absent, null or unreadable (a word, a
// boolean, a non-finite number) counts as 0 and its key is listed in `unreadable`, so that the
// caller reports it; nothing non-finite is ever kept.
struct ActivityInsightsData
{
    double totalSalesToday = 0;
    qint64 movementsToday = 0;
    qint64 alertsToday = 0;
    QStringList unreadable;

    static ActivityInsightsData fromJson(const JsonObject &json);
};

} // namespace corvanta
