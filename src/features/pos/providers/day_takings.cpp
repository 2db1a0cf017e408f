/*
 * Builds a day's takings from two requests that fail differently: a failed summary reaches the
 * caller, a failed customer figure is reported and leaves due at 0.
 */
#include "features/pos/providers/day_takings.h"

#include "core/observability/error_reporter.h"
#include "core/services/book_figures_api.h"
#include "core/services/reports_api_service.h"

namespace corvanta {

QCoro::Task<std::optional<DayTakings>> loadDayTakings(ApiClient &client, QString from, QString to)
{
    const ReportsApiService reports(client);
    std::optional<QString> start = std::move(from);
    std::optional<QString> end = std::move(to);
    DayTakings takings;
    takings.summary = co_await reports.getSummary(start, end);
    // Both must be zero: no sales but revenue of 50 still counts as trade. Returning here also
    // spares the second request.
    if (takings.summary.saleCount == 0 && takings.summary.totalRevenue == 0)
        co_return std::nullopt;
    try {
        const CustomerStats stats = co_await getCustomerStats(client);
        takings.due = stats.totalDue;
    } catch (...) {
        // The summary shows without what customers owe.
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("DaySummaryWatcher.customerDue"));
    }
    co_return takings;
}

} // namespace corvanta
