#pragma once

#include "core/providers/load_status.h"
#include "domain/customer.h"
#include "features/customers/data/customers_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

namespace corvanta {

class ApiClient;

// The store's customers that match a search, largest debts first. Only the answer of the newest
// search is kept: a slow older answer never replaces it.
class CustomerSearchProvider : public QObject
{
    Q_OBJECT
public:
    // Does not load.
    explicit CustomerSearchProvider(ApiClient &client, QObject *parent = nullptr);

    const QList<Customer> &results() const { return _results; }
    bool isLoading() const { return _status.loading(); }

    // Never fails; a failure keeps the results shown.
    QCoro::Task<> search(QString text);

Q_SIGNALS:
    void changed();

private:
    CustomersApiService _api;
    QList<Customer> _results;
    LoadStatus _status;
};

} // namespace corvanta
