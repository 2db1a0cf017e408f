#pragma once

#include "domain/customer.h"
#include "domain/paginated.h"
#include "domain/sale.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace corvanta {

class ApiClient;

// The customer book's backend requests. Ids travel as one encoded path segment and query values
// fully encoded, so a "+880…" search or an id with "/" in it reaches the server intact. Failures
// reach the caller: ApiException from the client, MalformedResponseException for a bad answer.
class CustomersApiService
{
public:
    static constexpr int kPageSize = 10;
    static constexpr int kPickerLimit = 40;

    explicit CustomersApiService(ApiClient &client)
        : _client(&client)
    {}

    QCoro::Task<Paginated<Customer>> getCustomerPage(int page, QString search) const;
    // The picker's short list, in the server's order.
    QCoro::Task<QList<Customer>> getCustomers(QString search) const;
    QCoro::Task<CustomerStats> getStats() const;
    QCoro::Task<Customer> getCustomer(QString id) const;
    QCoro::Task<QList<ledger::CustomerTransaction>> getLedger(QString id) const;
    QCoro::Task<QList<Sale>> getCustomerSales(QString id) const;
    QCoro::Task<Customer> createCustomer(QString name, QString phone, QString address) const;
    QCoro::Task<Customer> updateCustomer(QString id, QString name, QString phone,
                                         QString address) const;
    // The amount leaves in whole cents; the same offline sync id on a retry lets the server
    // recognise a payment it already took.
    QCoro::Task<> recordPayment(QString id, QString offlineSyncId, QString paymentMethod,
                                double amount, QString notes = {}) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
