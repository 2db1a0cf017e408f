/*
 * Reads and writes single products for the create and edit pages. load() keeps its product and
 * status in the provider and signals changed(), while prefill() and save() hand their result back
 * to the awaiting caller and leave that state alone. All three turn exceptions into a report and a
 * result, and they check that the provider still exists before using it after a wait.
 */
#include "features/products/providers/product_form_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"

#include <QPointer>

namespace corvanta {

ProductFormProvider::ProductFormProvider(ApiClient &client, CachedProducts *catalog,
                                         const Translator &translator, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _catalog(catalog)
    , _translator(translator)
{}

QCoro::Task<> ProductFormProvider::load(QString id)
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    std::optional<Product> answer;
    std::exception_ptr failure;
    try {
        answer = co_await _api.getProduct(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Reported before the ticket is tested, so the failure of a superseded load is still recorded
    // although it is not shown.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("ProductEditScreen.fetch"));
    if (!_status.isLatest(ticket))
        co_return;
    // A failed load empties _product, so an earlier product does not stay beside the error.
    // Without an answer there is always an exception, which the error text below is made from.
    _product = std::move(answer);
    if (_product) {
        _status.succeed();
    } else {
        const QString fallback = _translator.tr(QStringLiteral("common.error"));
        _status.fail(writeErrorMessage(_translator, failure, fallback));
    }
    Q_EMIT changed();
}

QCoro::Task<ProductPrefill> ProductFormProvider::prefill(QString barcode,
                                                         std::optional<QString> cloneId)
{
    QPointer self(this);
    ProductPrefill prefill;
    ProductFormData &values = prefill.values;
    values.barcode = barcode;
    try {
        if (!barcode.isEmpty()) {
            const BarcodeLookupResult found = co_await _api.lookupBarcode(barcode);
            if (!self)
                co_return prefill;
            // Ends before the clone is read: for an existing product only the flag and the barcode
            // are filled.
            if (found.isLocalProduct()) {
                prefill.alreadyExists = true;
                co_return prefill;
            }
            values.name = found.name.value_or(QString());
            values.category = found.category.value_or(QString());
            values.brand = found.brand.value_or(QString());
        }
        if (cloneId) {
            const QString id = *cloneId;
            const Product original = co_await _api.getProduct(id);
            if (!self)
                co_return prefill;
            // The original is the base, and what the lookup found goes over it. If the lookup
            // knows the name "Green tea" but no category, and the original is "Tea" in "Drinks",
            // the form starts with "Green tea" in "Drinks". The barcode is the scanned one, or
            // empty, never the original's.
            ProductFormData copy = ProductFormData::cloneOf(original);
            copy.barcode = values.barcode;
            for (auto [found, into] :
                 {std::pair{&values.name, &copy.name}, std::pair{&values.category, &copy.category},
                  std::pair{&values.brand, &copy.brand}}) {
                if (!found->isEmpty())
                    *into = *found;
            }
            // Replaced in one step at the end, so when reading the original fails the lookup's
            // values are still returned.
            values = copy;
        }
    } catch (...) {
        // The form opens with what could be filled.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ProductNewScreen.prefill"));
    }
    co_return prefill;
}

QCoro::Task<ProductSaveResult> ProductFormProvider::save(std::optional<QString> id, JsonObject body)
{
    QPointer self(this);
    // Held locally so that the catalogue write after the request does not go through the provider,
    // which may be gone by then.
    CachedProducts *catalog = _catalog;
    ProductSaveResult result;
    try {
        Product saved;
        if (id)
            saved = co_await _api.updateProduct(*id, body);
        else
            saved = co_await _api.createProduct(body);
        if (catalog)
            co_await catalog->upsert(saved);
        result.saved = std::move(saved);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, id ? QStringLiteral("ProductEditScreen.save")
                                          : QStringLiteral("ProductNewScreen.create"));
        // The translator is reached through the provider, so without it the caller gets a result
        // with neither a product nor an error text.
        if (!self)
            co_return result;
        result.error = writeErrorMessage(_translator, failure,
                                         _translator.tr(QStringLiteral("product.saveFailed")));
    }
    co_return result;
}

} // namespace corvanta
