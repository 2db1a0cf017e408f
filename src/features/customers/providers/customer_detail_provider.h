#pragma once

#include "core/providers/load_status.h"
#include "domain/customer.h"
#include "domain/sale.h"
#include "features/customers/data/customers_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class Translator;

// One customer with their credit ledger and their sales, read together.
class CustomerDetailProvider : public QObject
{
    Q_OBJECT
public:
    // Starts the first load at once.
    CustomerDetailProvider(ApiClient &client, const Translator &translator, QString customerId,
                           QObject *parent = nullptr);

    const QString &customerId() const { return _customerId; }
    const std::optional<Customer> &customer() const { return _customer; }
    const QList<ledger::CustomerTransaction> &ledger() const { return _ledger; }
    const QList<Sale> &sales() const { return _sales; }
    bool isLoading() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }

    // Never fails; a failure of any of the three drops the customer and shows instead.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    CustomersApiService _api;
    const Translator &_translator;
    const QString _customerId;
    std::optional<Customer> _customer;
    QList<ledger::CustomerTransaction> _ledger;
    QList<Sale> _sales;
    LoadStatus _status;
};

} // namespace corvanta
