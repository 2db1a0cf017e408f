#pragma once

#include "domain/json.h"

namespace corvanta {

// Today's figures of the active store. An absent or null figure counts as 0; one of the wrong kind
// (a word, a boolean, a count beyond 64 bits) fails the whole answer with
// MalformedResponseException, so the figures shown before stay.
struct ActivityInsightsData
{
    double totalSalesToday = 0;
    qint64 movementsToday = 0;
    qint64 alertsToday = 0;

    static ActivityInsightsData fromJson(const JsonObject &json);
};

} // namespace corvanta
