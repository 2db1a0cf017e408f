#include "features/activity/data/activity_insights.h"

#include <cmath>
#include <optional>

namespace corvanta {

namespace {

// A JSON number, or a text that holds one; nothing for anything else or a non-finite value.
std::optional<double> numberOf(const JsonValue &value)
{
    double number = 0;
    bool ok = false;
    if (value.isInteger() || value.isDouble()) {
        number = value.toDouble();
        ok = true;
    } else if (value.isString()) {
        number = value.toString().trimmed().toDouble(&ok);
    }
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

double insightFigure(const JsonObject &json, const char *key, QStringList &unreadable)
{
    const JsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return 0;
    const std::optional<double> number = numberOf(value);
    if (!number)
        unreadable.append(QLatin1String(key));
    return number.value_or(0);
}

// Whole counts; a count beyond any store's day is unreadable rather than undefined behaviour.
qint64 count(const JsonObject &json, const char *key, QStringList &unreadable)
{
    constexpr double kLimit = 1e15;
    const double number = insightFigure(json, key, unreadable);
    if (std::abs(number) > kLimit) {
        unreadable.append(QLatin1String(key));
        return 0;
    }
    return qint64(std::trunc(number));
}

} // namespace

ActivityInsightsData ActivityInsightsData::fromJson(const JsonObject &json)
{
    ActivityInsightsData data;
    data.totalSalesToday = insightFigure(json, "totalSalesToday", data.unreadable);
    data.movementsToday = count(json, "movementsToday", data.unreadable);
    data.alertsToday = count(json, "alertsToday", data.unreadable);
    return data;
}

} // namespace corvanta
