#pragma once

#include "domain/activity_records.h"
#include "domain/paginated.h"
#include "features/activity/data/activity_insights.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// The activity feed's read-only requests: today's figures, the merged feed, discount and void
// events, customer credit entries and stock movements, 20 rows to a page. Values are passed on
// as given, except that an empty search and a type of "all" are left out. Failures reach the
// caller unchanged.
class ActivityApiService
{
public:
    static constexpr int kPageSize = 20;

    explicit ActivityApiService(ApiClient &client)
        : _client(&client)
    {}

    struct Period
    {
        int page = 1;
        std::optional<QString> from;
        std::optional<QString> to;
    };

    struct FeedQuery
    {
        Period period;
        QString search;
        QString sources;
        std::optional<QString> salesStatus;
        std::optional<QString> adjustmentType;
        std::optional<QString> customerTxType;
    };

    QCoro::Task<ActivityInsightsData> getInsights() const;
    QCoro::Task<Paginated<ActivityFeedItem>> getFeed(FeedQuery query) const;
    QCoro::Task<Paginated<SaleEvent>> getSaleEvents(Period period) const;
    QCoro::Task<Paginated<activity::CustomerTransaction>>
    getCustomerTransactions(Period period, QString search, std::optional<QString> type) const;
    QCoro::Task<Paginated<StockAdjustment>> getStockAdjustments(Period period, QString search,
                                                                std::optional<QString> type) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
