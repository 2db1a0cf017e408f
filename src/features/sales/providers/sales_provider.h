#pragma once

#include "core/providers/load_status.h"
#include "core/services/sales_api_service.h"
#include "domain/sale.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace corvanta {

class ApiClient;
class Clock;
class Translator;

// The sales history's state: one page of recorded sales with the search, status and period in
// force. Only the newest load may change what is shown.
class SalesProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    // Starts the first load at once. `date` is the route's period; only the four known periods
    // are taken, anything else means all dates.
    SalesProvider(ApiClient &client, const Translator &translator, const Clock &clock,
                  QString timeZone, const QString &date, QObject *parent = nullptr);

    const QList<Sale> &sales() const { return _sales; }
    int page() const { return _page; }
    int totalPages() const { return _totalPages; }
    const QString &search() const { return _search; }
    const QString &statusFilter() const { return _statusFilter; }
    const QString &dateFilter() const { return _dateFilter; }
    bool isLoading() const { return _status.loading(); }
    bool hasLoaded() const { return _status.hasLoaded(); }
    const std::optional<QString> &errorText() const { return _status.error(); }
    bool hasActiveFilters() const;
    // Whether what is shown was loaded for the search, filters and page now in force.
    bool showsCurrentQuery() const { return _shownKey == queryKey(); }

    // Never fails.
    QCoro::Task<> fetch();
    void setSearch(const QString &text);
    void setStatusFilter(const QString &value);
    void setDateFilter(const QString &value);
    void setPage(int page);
    void clearFilters();
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    QString queryKey() const;
    void startFetch();

    SalesApiService _api;
    const Translator &_translator;
    const Clock &_clock;
    QString _timeZone;
    QList<Sale> _sales;
    int _page = 1;
    int _totalPages = 1;
    QString _search;
    QString _statusFilter = QStringLiteral("all");
    QString _dateFilter = QStringLiteral("all");
    LoadStatus _status;
    QString _shownKey;
};

} // namespace corvanta
