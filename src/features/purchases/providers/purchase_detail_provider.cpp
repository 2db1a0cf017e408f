/*
 * Holds one purchase for display and runs the two deletions offered on it. load() draws a ticket,
 * fetches through fetchPurchaseFor(), then stores either the purchase or the problem and emits
 * changed(). The deletions leave the held purchase and the load status alone and emit nothing, so
 * a caller that wants to show the result of an undone payment has to load again.
 */
#include "features/purchases/providers/purchase_detail_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "features/purchases/providers/purchase_fetch.h"

namespace corvanta {

PurchaseDetailProvider::PurchaseDetailProvider(ApiClient &client, const Translator &translator,
                                               QString purchaseId, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _purchaseId(std::move(purchaseId))
{}

QCoro::Task<> PurchaseDetailProvider::load(bool quiet)
{
    // Only the load that started last is shown: an older answer may carry an older purchase.
    const LoadStatus::Ticket ticket = _status.begin(quiet);
    if (!quiet) {
        _purchase.reset();
        Q_EMIT changed();
    }
    const QString id = _purchaseId;
    const QString context = QStringLiteral("purchases: detail");
    std::optional<FetchedPurchase> fetched =
        co_await fetchPurchaseFor(this, _status, ticket, _api, _translator, id, context);
    // None can mean that this object has been destroyed during the wait, so no member may be
    // touched before returning.
    if (!fetched)
        co_return;
    if (fetched->purchase) {
        _purchase = std::move(fetched->purchase);
        _status.succeed();
    } else {
        // A failed reload, quiet or not, puts the error and its retry in the purchase's place.
        _purchase.reset();
        _status.fail(fetched->problem);
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> PurchaseDetailProvider::deletePurchase()
{
    // Service and translator are taken into locals before the wait, so that neither the request
    // nor the error path reads a member after this object may have gone.
    const PurchasesApiService api = _api;
    const Translator &translator = _translator;
    try {
        const QString id = _purchaseId;
        co_await api.deletePurchase(id);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: delete"));
        const QString problem = writeErrorMessage(
            translator, failure, translator.tr(QStringLiteral("purchases.deleteError")));
        co_return problem;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PurchaseDetailProvider::deletePayment(QString paymentId)
{
    // As in deletePurchase(), nothing after the wait goes through this object; the translator
    // itself must still outlive the request.
    const PurchasesApiService api = _api;
    const Translator &translator = _translator;
    try {
        const QString id = _purchaseId;
        co_await api.deletePayment(id, paymentId);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: undo"));
        const QString problem = writeErrorMessage(
            translator, failure, translator.tr(QStringLiteral("purchases.undoError")));
        co_return problem;
    }
    co_return std::nullopt;
}

} // namespace corvanta
