#pragma once

#include "core/services/report_records.h"
#include "domain/instant.h"

#include <QList>
#include <QString>

namespace corvanta {

// One shop day of the dashboard's week.
struct TrendDay
{
    // "2025-03-07"
    QString dateKey;
    double revenue = 0;

    friend bool operator==(const TrendDay &, const TrendDay &) = default;
};

// The seven shop days ending with the day of `shopNow`, oldest first, each with the revenue the
// backend reported for it or 0. A row's date may carry a time part; rows outside the week drop.
QList<TrendDay> fillWeek(const QList<DailyTrendDay> &days, Instant shopNow);

} // namespace corvanta
