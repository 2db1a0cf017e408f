/*
 * Reads the three daily figures, the sales total as a double and the two counts as 64-bit
 * integers, each with a default of 0.
 */
#include "features/activity/data/activity_insights.h"

#include "domain/json_reader.h"

namespace corvanta {

ActivityInsightsData ActivityInsightsData::fromJson(const JsonObject &json)
{
    ActivityInsightsData data;
    data.totalSalesToday = JsonReader::dbl(json, "totalSalesToday", 0.0);
    data.movementsToday = JsonReader::integer(json, "movementsToday", 0);
    data.alertsToday = JsonReader::integer(json, "alertsToday", 0);
    return data;
}

} // namespace corvanta
