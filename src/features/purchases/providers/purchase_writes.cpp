/*
 * Writes purchase headers and suppliers through an API service that lives in the coroutine's own
 * frame, and turns a failed call into text, so callers look at the returned value instead of
 * catching. `client` and `translator` are held by reference and must outlive the wait.
 */
#include "features/purchases/providers/purchase_writes.h"

#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "features/purchases/data/purchases_api_service.h"

namespace corvanta {

namespace {

// The backend's own words for a second supplier of the same name; any other conflict is an
// ordinary failure.
bool supplierNameTaken(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        // The response is checked before its status and body are read. The message must match
        // exactly: a 409 with other wording gives false and is handled as an ordinary save
        // failure.
        return error.response() && error.statusCode() == 409 &&
               error.errorBody().message == u"A supplier with this name already exists.";
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<std::optional<QString>> updatePurchase(ApiClient &client, const Translator &translator,
                                                   QString id, JsonObject body)
{
    const PurchasesApiService api(client);
    try {
        co_await api.updatePurchase(id, body);
    } catch (...) {
        // The failure is both reported and turned into text, with the update error as the fallback
        // wording.
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: update"));
        const QString problem = writeErrorMessage(
            translator, failure, translator.tr(QStringLiteral("purchases.updateError")));
        co_return problem;
    }
    co_return std::nullopt;
}

QCoro::Task<SupplierSaved> saveSupplier(ApiClient &client, const Translator &translator,
                                        std::optional<QString> id, QString name, QString notes,
                                        QString phone)
{
    const PurchasesApiService api(client);
    SupplierSaved saved;
    try {
        // The presence of an id alone chooses between change and creation. If the call throws, the
        // assignment never happens and `supplier` stays empty beside the error.
        if (id)
            saved.supplier = co_await api.updateSupplier(*id, name, notes, phone);
        else
            saved.supplier = co_await api.createSupplier(name, notes, phone);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A taken name gets its own text and is not sent to the error reporter.
        if (supplierNameTaken(failure)) {
            saved.error = translator.tr(QStringLiteral("suppliers.nameTaken"));
        } else {
            ErrorReporter::report(failure, QStringLiteral("suppliers: save"));
            saved.error = writeErrorMessage(translator, failure,
                                            translator.tr(QStringLiteral("suppliers.saveError")));
        }
    }
    co_return saved;
}

} // namespace corvanta
