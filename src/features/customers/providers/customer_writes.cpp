/*
 * Runs the customer writes and turns a failure into a text for the user, so callers get
 * std::nullopt or a message instead of an exception. A CustomerPayment holds the sync id that ties
 * retries of one payment together, while saveCustomer() keeps no state between calls. The client
 * and the translator are used by reference across the waits and must outlive them.
 */
#include "features/customers/providers/customer_writes.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>
#include <QUuid>

namespace corvanta {

namespace {

// A fresh random UUID of 36 characters with hyphens, so two payments do not share an id.
QString newPaymentSyncId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The text for a failed write, reported under `context`.
QString writeFailure(const Translator &translator, const QString &context)
{
    // Works only inside a catch block; elsewhere there is no current exception and the pointer
    // would be null.
    const std::exception_ptr failure = std::current_exception();
    ErrorReporter::report(failure, context);
    return writeErrorMessage(translator, failure, translator.tr(QStringLiteral("expenses.error")));
}

} // namespace

CustomerPayment::CustomerPayment(ApiClient &client, const Translator &translator,
                                 QString reportContext, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _reportContext(std::move(reportContext))
    , _offlineSyncId(newPaymentSyncId())
{}

QCoro::Task<std::optional<QString>> CustomerPayment::record(QString customerId, QString method,
                                                            double amount, QString notes)
{
    QPointer self(this);
    _saving = true;
    // The payment may outlive its holder: nothing of it is read after the send.
    const CustomersApiService api = _api;
    const Translator &translator = _translator;
    const QString reportContext = _reportContext;
    const QString syncId = _offlineSyncId;
    std::optional<QString> problem;
    try {
        co_await api.recordPayment(customerId, syncId, method, amount, notes);
    } catch (...) {
        problem = writeFailure(translator, reportContext);
    }
    // If the holder is gone the result is std::nullopt whatever happened; a failure has already
    // been reported above.
    if (!self)
        co_return std::nullopt;
    _saving = false;
    // After a failure the same sync id goes with the retry.
    if (!problem)
        _offlineSyncId = newPaymentSyncId();
    // With id A, a failed attempt keeps A and the retry sends A again; once that succeeds, the
    // next payment goes out with a new id B.
    co_return problem;
}

QCoro::Task<std::optional<QString>> saveCustomer(ApiClient &client, const Translator &translator,
                                                 std::optional<QString> id, QString name,
                                                 QString phone, QString address)
{
    const CustomersApiService api(client);
    try {
        // An id means update, none means create. The customer the server returns is dropped, so
        // the caller has to reload to see it.
        if (id)
            co_await api.updateCustomer(*id, name, phone, address);
        else
            co_await api.createCustomer(name, phone, address);
    } catch (...) {
        const QString problem = writeFailure(translator, QStringLiteral("customers: save"));
        co_return problem;
    }
    co_return std::nullopt;
}

} // namespace corvanta
