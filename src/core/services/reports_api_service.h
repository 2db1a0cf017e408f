#pragma once

#include "core/services/report_records.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// The read-only reports of a period: totals, revenue per day, best sellers, sales per product and
// tax per rate. `from` and `to` are the shop's wall-clock bounds ending in "Z"; an absent one is
// left out of the query. Figures that do not read count as 0 and are reported here; answers of the
// wrong shape and transport failures reach the caller.
class ReportsApiService
{
public:
    static constexpr int kTrendDays = 7;
    static constexpr int kTopProducts = 5;

    explicit ReportsApiService(ApiClient &client)
        : _client(&client)
    {}

    QCoro::Task<ReportSummary> getSummary(std::optional<QString> from,
                                          std::optional<QString> to) const;
    // Without `from` the backend's last seven days; `to` then goes unsent.
    QCoro::Task<QList<DailyTrendDay>> getDailyTrend(std::optional<QString> from = std::nullopt,
                                                    std::optional<QString> to = std::nullopt) const;
    QCoro::Task<QList<TopProduct>> getTopProducts(std::optional<QString> from,
                                                  std::optional<QString> to) const;
    QCoro::Task<QList<ProductSaleRow>> getProductSales(std::optional<QString> from,
                                                       std::optional<QString> to) const;
    QCoro::Task<TaxReport> getTaxReport(std::optional<QString> from,
                                        std::optional<QString> to) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
