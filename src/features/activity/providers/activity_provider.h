#pragma once

#include "core/providers/load_status.h"
#include "core/services/sales_api_service.h"
#include "domain/activity_records.h"
#include "domain/sale.h"
#include "features/activity/data/activity_api_service.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Clock;
class Translator;

// How one shared type filter reads on each tab's request.
namespace activity_filters {
std::optional<QString> salesStatus(const QString &type);
std::optional<QString> stockType(const QString &type);
std::optional<QString> customerType(const QString &type);
QString feedSources(const QString &type);
std::optional<QString> feedAdjustmentType(const QString &type);
} // namespace activity_filters

// The activity screen's state: five tabs ("all", "sales", "stock", "customers", "discounts")
// under one period, type and search, each tab with its own rows and page, and today's figures.
// A load asks for the active tab only; only the newest may change what is shown.
class ActivityProvider : public QObject
{
    Q_OBJECT
public:
    struct Tab
    {
        int page = 1;
        int totalPages = 1;
    };

    // Starts the first load of the "all" tab for today and the first figures load.
    ActivityProvider(ApiClient &client, const Translator &translator, const Clock &clock,
                     QString timeZone, QObject *parent = nullptr);

    const QString &activeTab() const { return _activeTab; }
    const QString &search() const { return _search; }
    const QString &dateFilter() const { return _dateFilter; }
    const QString &typeFilter() const { return _typeFilter; }
    const QList<ActivityFeedItem> &feed() const { return _feed; }
    const QList<Sale> &sales() const { return _sales; }
    const QList<StockAdjustment> &stockAdjustments() const { return _stock; }
    const QList<activity::CustomerTransaction> &customerTransactions() const { return _customers; }
    const QList<SaleEvent> &saleEvents() const { return _events; }
    Tab tab(const QString &name) const { return _tabs.value(name); }
    double totalSalesToday() const { return _totalSalesToday; }
    qint64 movementsToday() const { return _movementsToday; }
    qint64 alertsToday() const { return _alertsToday; }
    bool isLoading() const { return _status.loading(); }
    bool hasLoaded() const { return _status.hasAnswered(); }
    const std::optional<QString> &errorText() const { return _status.error(); }
    bool hasActiveFilters() const;
    bool activeTabIsEmpty() const;

    // Never fail.
    QCoro::Task<> fetch();
    QCoro::Task<> fetchInsights();
    QCoro::Task<> refresh();
    void setActiveTab(const QString &tab);
    void setSearch(const QString &text);
    void clearSearch() { setSearch(QString()); }
    void setDateFilter(const QString &value);
    void setTypeFilter(const QString &value);
    void setPage(const QString &tab, int page);
    void clearFilters();
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    QString queryKey() const;
    void resetPages(const QStringList &tabs);
    void clearRows();
    QCoro::Task<> loadTab(QString tab, ActivityApiService::Period period,
                          LoadStatus::Ticket ticket);

    ActivityApiService _activity;
    SalesApiService _salesApi;
    const Translator &_translator;
    const Clock &_clock;
    QString _timeZone;
    QString _activeTab = QStringLiteral("all");
    QString _search;
    QString _dateFilter = QStringLiteral("today");
    QString _typeFilter = QStringLiteral("all");
    QHash<QString, Tab> _tabs;
    QHash<QString, QString> _shownKeys;
    QList<ActivityFeedItem> _feed;
    QList<Sale> _sales;
    QList<StockAdjustment> _stock;
    QList<activity::CustomerTransaction> _customers;
    QList<SaleEvent> _events;
    double _totalSalesToday = 0;
    qint64 _movementsToday = 0;
    qint64 _alertsToday = 0;
    LoadStatus _status;
    // Only its tickets count: the figures show no load state of their own.
    LoadStatus _insightsStatus;
};

} // namespace corvanta
