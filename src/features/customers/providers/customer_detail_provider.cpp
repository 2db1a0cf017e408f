/*
 * Loads a customer, their ledger and their sales side by side and publishes them as one result.
 * Each load takes a ticket, and only the holder of the latest may change the state, so an
 * overlapping older load ends silently. changed() is emitted when a load begins and again when it
 * settles.
 */
#include "features/customers/providers/customer_detail_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/settled.h"

#include <QPointer>

namespace corvanta {

CustomerDetailProvider::CustomerDetailProvider(ApiClient &client, const Translator &translator,
                                               QString customerId, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _customerId(std::move(customerId))
{
    // load() catches everything itself.
    load();
}

QCoro::Task<> CustomerDetailProvider::load()
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    // Copies for the requests, which may outlast this object.
    const CustomersApiService api = _api;
    const QString id = _customerId;
    // All three requests start before the first await and so run at the same time. settled() turns
    // an exception into a value, which lets the other two be awaited even when one fails.
    auto customerTask = settled(api.getCustomer(id));
    auto ledgerTask = settled(api.getLedger(id));
    auto salesTask = settled(api.getCustomerSales(id));
    Settled<Customer> customer = co_await std::move(customerTask);
    Settled<QList<ledger::CustomerTransaction>> entries = co_await std::move(ledgerTask);
    Settled<QList<Sale>> sales = co_await std::move(salesTask);
    // `self` comes first: if the object is gone, _status must not be touched.
    if (!self || !_status.isLatest(ticket))
        co_return;
    // With several failures, one is reported and shown, in the order customer, ledger, sales.
    const std::exception_ptr failure = customer.error  ? customer.error
                                       : entries.error ? entries.error
                                                       : sales.error;
    if (failure) {
        ErrorReporter::report(failure, QStringLiteral("customers: detail"));
        _customer.reset();
        const QString fallback = _translator.tr(QStringLiteral("common.error"));
        _status.fail(writeErrorMessage(_translator, failure, fallback));
    } else {
        _customer = *customer.value;
        _ledger = *entries.value;
        _sales = *sales.value;
        _status.succeed();
    }
    Q_EMIT changed();
}

} // namespace corvanta
