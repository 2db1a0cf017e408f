#pragma once

#include "core/db/queued_takings.h"
#include "core/providers/load_status.h"
#include "core/services/day_close_api_service.h"
#include "core/services/report_records.h"
#include "core/services/reports_api_service.h"
#include "core/services/sales_api_service.h"
#include "domain/customer.h"
#include "domain/instant.h"
#include "domain/product.h"
#include "domain/sale.h"
#include "domain/stock_purchase.h"
#include "features/home/utils/attention.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <optional>

class QTimer;

namespace corvanta {

class ApiClient;
class AppDatabase;
class CachedProducts;
class Clock;
class DaySummaryPrefs;

// The home dashboard's state: everything its sections show, loaded in one parallel pass chosen by
// the user's role, with today's sales still in the outbox added to the day's figures at once. Once
// the shop's closing time has passed it reads whether the day was closed, and it wakes itself at
// the closing time. Only the newest load may change what is shown, and a section that holds data
// keeps it through a failed load.
class HomeProvider : public QObject
{
    Q_OBJECT
public:
    struct Access
    {
        bool isManager = false;
        bool canSell = false;
        bool canManageProducts = false;
    };
    // Low and out-of-stock products shown on the dashboard.
    static constexpr int kStockRows = 5;
    static constexpr int kRecentRows = 5;

    // Does not load. `catalog` and `prefs` may be absent (no low-stock figures; closing at 21:00).
    HomeProvider(ApiClient &client, CachedProducts *catalog, const DaySummaryPrefs *prefs,
                 const Clock &clock, QString shopTimeZone, Access access,
                 QObject *parent = nullptr);

    bool isManager() const { return _access.isManager; }
    bool canSell() const { return _access.canSell; }
    bool canManageProducts() const { return _access.canManageProducts; }
    const QString &shopTimeZone() const { return _shopTimeZone; }

    const std::optional<ReportSummary> &summary() const { return _summary; }
    const std::optional<QList<DailyTrendDay>> &trend() const { return _trend; }
    const std::optional<CustomerStats> &customerStats() const { return _customerStats; }
    const std::optional<qint64> &lowStockCount() const { return _lowStockCount; }
    const std::optional<qint64> &outOfStockCount() const { return _outOfStockCount; }
    const std::optional<QList<Product>> &lowStockItems() const { return _lowStockItems; }
    const std::optional<StockPurchaseSummary> &purchaseSummary() const { return _purchaseSummary; }
    const std::optional<QList<Sale>> &recentSales() const { return _recentSales; }
    const std::optional<QList<TopProduct>> &topProducts() const { return _topProducts; }
    const std::optional<DayCloseState> &dayClose() const { return _dayClose; }
    const std::optional<qint64> &todaySaleCount() const { return _todaySaleCount; }
    const std::exception_ptr &summaryError() const { return _summaryError; }
    const std::exception_ptr &recentError() const { return _recentError; }
    const std::exception_ptr &stockError() const { return _stockError; }
    const std::exception_ptr &topError() const { return _topError; }
    bool hasAnyError() const;
    // Until the first load has come back.
    bool isLoading() const { return !_status.hasLoaded(); }
    bool isRefreshing() const { return _status.loading(); }
    bool hasLoaded() const { return _status.hasLoaded(); }
    const QString &closingTime() const { return _closingTime; }
    const QueuedTakings &queuedLatest() const { return _queuedLatest; }
    const QueuedTakings &queuedShown() const { return _queuedShown; }
    int pendingCount() const { return _pendingCount; }
    // How long until the closing-time wake-up; none when none is armed.
    std::optional<std::chrono::milliseconds> closingTimerInterval() const;

    Instant shopNow() const;
    bool pastClosing() const;
    // A manager's shop day with sales, past its closing time, read as not closed.
    bool dayNotClosed() const;
    QList<AttentionRow> attentionRows() const;

    // One full load; never fails.
    QCoro::Task<> fetchAll();
    // Reads the low-stock page alone; never fails.
    QCoro::Task<> refreshStock();
    // Follows the outbox: its pending rows of every kind and store, and today's pending sales of
    // `storeId` (none: only the rows).
    void watchOutbox(AppDatabase &database, const std::optional<QString> &storeId);

Q_SIGNALS:
    void changed();

private:
    // The figures of today's pending sales of the active store, as the outbox reports them.
    void onQueued(const QueuedTakings &takings);
    // Pending outbox rows of every kind and store.
    void onPendingCount(int count);
    bool hasSalesToday() const;
    void applyStockPage(const QList<Product> &items, qint64 low, qint64 out);
    QCoro::Task<> fetchDayClose(LoadStatus::Ticket ticket);
    void armClosingTimer();

    ApiClient &_client;
    CachedProducts *_catalog;
    const DaySummaryPrefs *_prefs;
    const Clock &_clock;
    const QString _shopTimeZone;
    const Access _access;
    ReportsApiService _reports;
    SalesApiService _sales;
    DayCloseApiService _dayCloseApi;
    LoadStatus _status;
    QTimer *_closingTimer;
    // The shop date that the day's figures were loaded for.
    QString _figuresDate;

    std::optional<ReportSummary> _summary;
    std::optional<QList<DailyTrendDay>> _trend;
    std::optional<CustomerStats> _customerStats;
    std::optional<qint64> _lowStockCount;
    std::optional<qint64> _outOfStockCount;
    std::optional<QList<Product>> _lowStockItems;
    std::optional<StockPurchaseSummary> _purchaseSummary;
    std::optional<QList<Sale>> _recentSales;
    std::optional<QList<TopProduct>> _topProducts;
    std::optional<DayCloseState> _dayClose;
    std::optional<qint64> _todaySaleCount;
    std::exception_ptr _summaryError;
    std::exception_ptr _recentError;
    std::exception_ptr _stockError;
    std::exception_ptr _topError;
    // The queue lost sales while a load ran: one more load, started after that, counts them once.
    bool _reloadAfterLoad = false;
    QString _closingTime = QStringLiteral("21:00");
    QueuedTakings _queuedLatest;
    QueuedTakings _queuedShown;
    int _pendingCount = 0;
};

} // namespace corvanta
