/*
 * Reads one purchase on behalf of a provider's load and settles whether the answer still counts. A
 * failure is held back as an exception pointer, so that reporting, the check for a stale load and
 * the wording of the message follow one another in that order.
 */
#include "features/purchases/providers/purchase_fetch.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QObject>
#include <QPointer>

namespace corvanta {

QCoro::Task<std::optional<FetchedPurchase>>
fetchPurchaseFor(QObject *owner, const LoadStatus &status, LoadStatus::Ticket ticket,
                 PurchasesApiService api, const Translator &translator, QString id,
                 QString reportContext)
{
    const QPointer<QObject> alive(owner);
    FetchedPurchase fetched;
    std::exception_ptr failure;
    try {
        fetched.purchase = co_await api.getPurchaseDetail(id);
    } catch (...) {
        failure = std::current_exception();
    }
    // Must stay ahead of the check below, or failures of abandoned loads would go unreported.
    if (failure)
        ErrorReporter::report(failure, reportContext);
    // The status belongs to the owner: it is read only while the owner lives.
    if (!alive || !status.isLatest(ticket))
        co_return std::nullopt;
    if (failure)
        fetched.problem =
            writeErrorMessage(translator, failure, translator.tr(QStringLiteral("common.error")));
    co_return fetched;
}

} // namespace corvanta
