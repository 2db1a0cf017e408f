/*
 * Loads one purchase and sends payments towards it under a sync id by which the backend tells a
 * repeated send from a new payment. A send that fails without an answer sets the lock and keeps
 * the id. A recorded send replaces the id, and so does a load that brings the purchase while the
 * lock is set.
 */
#include "features/purchases/providers/purchase_payment_provider.h"

#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/sync/sale_submitter.h"
#include "features/purchases/providers/purchase_fetch.h"

#include <QPointer>

namespace corvanta {

namespace {

// Without an answer the backend may have taken the payment.
bool unanswered(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        // Every kind but `BadResponse` counts as no answer, while an exception of another type
        // counts as answered below.
        return error.kind() != ApiErrorKind::BadResponse;
    } catch (...) {
        return false;
    }
}

} // namespace

PurchasePaymentProvider::PurchasePaymentProvider(ApiClient &client, const Translator &translator,
                                                 QString purchaseId, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _purchaseId(std::move(purchaseId))
    , _offlineSyncId(SaleSubmitter::newUuidV4())
{}

QCoro::Task<bool> PurchasePaymentProvider::load(bool quiet)
{
    const LoadStatus::Ticket ticket = _status.begin(quiet);
    if (!quiet)
        _status.forgetLoaded();
    const QString id = _purchaseId;
    const QString context = QStringLiteral("purchases: payment load");
    std::optional<FetchedPurchase> fetched =
        co_await fetchPurchaseFor(this, _status, ticket, _api, _translator, id, context);
    // No result ends the load without touching the purchase, the lock or the status.
    if (!fetched)
        co_return false;
    if (fetched->purchase) {
        _purchase = std::move(fetched->purchase);
        _status.succeed();
        // A fresh reading of the purchase shows whether the unanswered payment went through;
        // what is paid next is another payment, which the backend must not take for a resend.
        if (_locked)
            _offlineSyncId = SaleSubmitter::newUuidV4();
        _locked = false;
        co_return true;
    }
    // With no purchase to keep on show, even a quiet load gives its message.
    std::optional<QString> message;
    if (!quiet || !_purchase)
        message = fetched->problem;
    _status.fail(std::move(message));
    co_return false;
}

QCoro::Task<std::optional<QString>> PurchasePaymentProvider::record(PaymentRequest payment)
{
    QPointer self(this);
    payment.offlineSyncId = _offlineSyncId;
    std::exception_ptr failure;
    try {
        const QString id = _purchaseId;
        co_await _api.recordPayment(id, payment);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reported before the check for a destroyed provider, so the failure is logged either way; the
    // caller then gets none, as after a success.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("purchases: payment"));
    if (!self)
        co_return std::nullopt;
    if (!failure) {
        _offlineSyncId = SaleSubmitter::newUuidV4();
        co_return std::nullopt;
    }
    // Once set, the lock outlasts a later answered failure, because the earlier unanswered send
    // may still have gone through.
    _locked = _locked || unanswered(failure);
    const QString problem = writeErrorMessage(
        _translator, failure, _translator.tr(QStringLiteral("purchases.paymentError")));
    co_return problem;
}

} // namespace corvanta
