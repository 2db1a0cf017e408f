#include "features/products/screens/product_edit_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"
#include "features/products/widgets/barcode_manager.h"
#include "features/products/widgets/product_form.h"
#include "features/products/widgets/product_form_page.h"

#include <QVBoxLayout>

namespace corvanta {

ProductEditScreen::ProductEditScreen(AppContext &app, Router &router, QString id, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _productId(std::move(id))
    , _api(*app.api)
    , _page(new ProductFormPage)
{
    setObjectName(QStringLiteral("productEditScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_page);
    fetch();
}

QCoro::Task<> ProductEditScreen::fetch()
{
    QPointer self(this);
    _loading = true;
    _page->setContent(nullptr,
                      new PageLoader(*_app.translator, {.label = _app.translator->tr(
                                                            QStringLiteral("product.fetching"))}));
    const QString id = _productId;
    try {
        const Product product = co_await _api.getProduct(id);
        if (!self)
            co_return;
        _loading = false;
        showProduct(product);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("ProductEditScreen.fetch"));
        if (!self)
            co_return;
        _loading = false;
        showError(writeErrorMessage(*_app.translator, failure,
                                    _app.translator->tr(QStringLiteral("common.error"))));
    }
}

void ProductEditScreen::showError(const QString &message)
{
    QueryErrorState::Options options;
    options.onRetry = [this] { fetch(); };
    options.message = message;
    _page->setContent(nullptr, new QueryErrorState(*_app.translator, std::move(options)));
}

void ProductEditScreen::showProduct(const Product &product)
{
    PageHeader::Options options;
    options.title =
        _app.translator->tr(QStringLiteral("common.edit")) + QStringLiteral(": ") + product.name;
    options.subtitle = _app.translator->tr(QStringLiteral("product.editSubtitle"));
    options.backTo = QStringLiteral("/products");
    options.onBack = [this] { cancel(); };
    auto *header = new PageHeader(*_app.translator, _app.api->cache(), std::move(options));
    auto *barcodes = new BarcodeManager(_app, &_router,
                                        {.productId = product.id,
                                         .isCustomBarcode = product.isCustomBarcode,
                                         .productName = product.name,
                                         .sellingPrice = product.sellingPrice});
    _form = new ProductForm(_app, ProductFormData::of(product),
                            {.isEdit = true,
                             .hasCustomBarcode = product.isCustomBarcode,
                             .submitLabel = _app.translator->tr(QStringLiteral("common.save")),
                             .barcodeManager = barcodes});
    // The list may have made another barcode the primary one: a save must not bring the old one
    // back.
    connect(barcodes, &BarcodeManager::primaryBarcodeChanged, _form,
            [form = _form](const std::optional<QString> &barcode) {
                form->setSavedBarcode(barcode.value_or(QString()));
            });
    connect(_form, &ProductForm::submitted, this,
            [this](const ProductFormData &submitted) { save(submitted); });
    connect(_form, &ProductForm::cancelled, this, [this] { cancel(); });
    _page->setContent(header, _form);
}

QCoro::Task<> ProductEditScreen::save(ProductFormData values)
{
    QPointer self(this);
    QPointer<ProductForm> form(_form);
    form->setSubmitting(true);
    JsonObject body = values.toJson();
    // Stock changes only through adjustments; the stock shown may be older than the server's.
    body.remove(QStringLiteral("stock"));
    const QString id = _productId;
    try {
        const Product saved = co_await _api.updateProduct(id, body);
        if (_app.cachedProducts)
            co_await _app.cachedProducts->upsert(saved);
        if (!self)
            co_return;
        // Saved: nothing is lost by leaving.
        ReturnToNavigation::goBackOr(_router, QStringLiteral("/products"), Router::Leave::asked);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("ProductEditScreen.save"));
        if (!self || !form)
            co_return;
        form->setSubmitting(false);
        form->showError(writeErrorMessage(
            *_app.translator, failure, _app.translator->tr(QStringLiteral("product.saveFailed"))));
    }
}

QCoro::Task<> ProductEditScreen::cancel()
{
    QPointer self(this);
    const bool leave = co_await confirmLeaveDirtyForm(this);
    if (!self || !leave)
        co_return;
    ReturnToNavigation::goBackOr(_router, QStringLiteral("/products"), Router::Leave::asked);
}

} // namespace corvanta
