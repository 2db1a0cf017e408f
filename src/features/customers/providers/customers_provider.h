#pragma once

#include "core/platform/debouncer.h"
#include "core/providers/load_status.h"
#include "domain/customer.h"
#include "features/customers/data/customers_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// The customer list's state: one page of customers, the book's figures, paging and the search in
// force. The page on screen always belongs to the newest search and page asked for.
class CustomersProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDelay{400};
    static constexpr int kMinSearchLength = 2;

    // Starts the first load at once.
    CustomersProvider(ApiClient &client, const Translator &translator, QObject *parent = nullptr);
    ~CustomersProvider() override;

    const QList<Customer> &customers() const { return _customers; }
    const std::optional<CustomerStats> &stats() const { return _stats; }
    bool loading() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }
    int page() const { return _page; }
    int totalPages() const { return _totalPages; }
    qint64 total() const { return _total; }
    const QString &searchText() const { return _searchText; }
    const QString &search() const { return _search; }
    bool isSearching() const { return !_search.isEmpty(); }

    // Never fails; completes when this load (and the reload it may start) is over.
    QCoro::Task<> fetch();
    QCoro::Task<> refresh() { return fetch(); }
    void setSearch(const QString &text);
    void setPage(int page);
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    void startFetch();
    void applySearch();

    CustomersApiService _api;
    const Translator &_translator;
    Debouncer _searchDelay{kSearchDelay};
    QList<Customer> _customers;
    std::optional<CustomerStats> _stats;
    LoadStatus _status;
    int _page = 1;
    int _totalPages = 1;
    qint64 _total = 0;
    QString _searchText;
    QString _search;
};

} // namespace corvanta
