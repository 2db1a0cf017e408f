/*
 * Lays reported revenue onto seven consecutive days, with 0 for gaps.
 */
#include "features/home/utils/trend.h"

#include "core/shop/shop_time.h"

#include <QHash>

namespace corvanta {

QList<TrendDay> fillWeek(const QList<DailyTrendDay> &days, Instant shopNow)
{
    QHash<QString, double> revenueByKey;
    // Cutting to ten characters drops a time part; a repeated date keeps its last row's revenue.
    for (const DailyTrendDay &day : days)
        revenueByKey.insert(day.date.left(10), day.totalRevenue);
    QList<TrendDay> week;
    for (int back = 6; back >= 0; --back) {
        const QString key = shopDateKey(shopNow - std::chrono::days(back));
        week.append({key, revenueByKey.value(key, 0.0)});
    }
    return week;
}

} // namespace corvanta
