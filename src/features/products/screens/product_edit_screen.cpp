/*
 * Loads one product by id, shows it in an edit form and sends the changes back. The provider's
 * changed signal drives showLoadState(), which puts a loader, an error with retry, or the form
 * into the page. The form's submitted signal leads to save(), and its cancelled signal, like the
 * header's back action, to cancel(); both are coroutines that hold guarded pointers, since the
 * screen can be gone when an await ends. Leaving goes to the return target or else the product
 * list.
 */
#include "features/products/screens/product_edit_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"
#include "features/products/providers/product_form_provider.h"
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
    , _provider(new ProductFormProvider(*app.api, app.cachedProducts, *app.translator, this))
    , _page(new ProductFormPage)
{
    setObjectName(QStringLiteral("productEditScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_page);
    // Connected before fetch(): QCoro tasks start at once, so a changed signal sent before the
    // first suspension would otherwise be missed.
    connect(_provider, &ProductFormProvider::changed, this, &ProductEditScreen::showLoadState);
    fetch();
}

bool ProductEditScreen::isLoading() const
{
    return _provider->isLoading();
}

QCoro::Task<> ProductEditScreen::fetch()
{
    // A copy is moved into load(), since _productId is needed again for a retry and for save().
    QString id = _productId;
    return _provider->load(std::move(id));
}

void ProductEditScreen::showLoadState()
{
    // Loading wins over an error, and an error over a product. The optionals are tested for
    // holding a value, so even an empty message counts as an error; with none of the three, the
    // page stays as it is.
    if (_provider->isLoading())
        _page->setContent(
            nullptr,
            new PageLoader(*_app.translator,
                           {.label = _app.translator->tr(QStringLiteral("product.fetching"))}));
    else if (const std::optional<QString> &error = _provider->error())
        showError(*error);
    else if (const std::optional<Product> &product = _provider->product())
        showProduct(*product);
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
                // No primary barcode becomes an empty string. The form is the connection's
                // context, so the captured pointer is not used after the form is gone.
                form->setSavedBarcode(barcode.value_or(QString()));
            });
    // save() takes its values by value: the coroutine frame then owns them across the await, when
    // the signal's reference may have ended.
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
    // The id names the product to change; the new-product screen passes std::nullopt in this
    // place.
    std::optional<QString> id = _productId;
    const ProductSaveResult result = co_await _provider->save(std::move(id), std::move(body));
    if (!self)
        co_return;
    if (!result.saved) {
        // The form can be gone while the screen is still there; the failure then has nowhere to be
        // shown.
        if (!form)
            co_return;
        form->setSubmitting(false);
        form->showError(result.error);
        co_return;
    }
    // Saved: nothing is lost by leaving.
    ReturnToNavigation::goBackOr(_router, QStringLiteral("/products"), Router::Leave::asked);
}

QCoro::Task<> ProductEditScreen::cancel()
{
    QPointer self(this);
    // False keeps the screen open. After the await the screen is tested as well, before _router is
    // reached through it.
    const bool leave = co_await confirmLeaveDirtyForm(this);
    if (!self || !leave)
        co_return;
    ReturnToNavigation::goBackOr(_router, QStringLiteral("/products"), Router::Leave::asked);
}

} // namespace corvanta
