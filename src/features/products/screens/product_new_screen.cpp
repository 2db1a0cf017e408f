/*
 * Shows a form for a new product, blank or prefilled from a barcode or another product, and
 * creates it on submit. loadPrefill() asks the provider when there is something to prefill, then
 * showForm() builds the form. Scans by wedge scanner or camera meet in applyScannedBarcode(),
 * which navigates to this page's own address with the new code instead of editing the form.
 * offerCamera() brings the scan button and scanner page in line with the window width and
 * _scannerOpen, so it runs when either changes or a new form appears.
 */
#include "features/products/screens/product_new_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/router/back_targets.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/scanner/scanner_portal.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "core/widgets/window_size.h"
#include "features/products/providers/product_form_provider.h"
#include "features/products/widgets/product_form.h"
#include "features/products/widgets/product_form_page.h"

#include <QVBoxLayout>

namespace corvanta {

namespace {

// Codes this short are keys pressed by a person, not a scan.
constexpr int kShortestScan = 4;

} // namespace

ProductNewScreen::ProductNewScreen(AppContext &app, Router &router, Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , WedgeScannerMixin(*app.clock)
    , _app(app)
    , _router(router)
    , _inputs(std::move(inputs))
    , _provider(new ProductFormProvider(*app.api, app.cachedProducts, *app.translator, this))
    , _page(new ProductFormPage)
    , _window(new WindowSize(this, [this](QSize) { offerCamera(); }))
    , _scannerPortal(new ScannerPortal(app, this))
    , _scanningOverlay(new ScanningOverlay(*app.translator, this))
{
    setObjectName(QStringLiteral("productNewScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_page);
    // Started after the overlay exists, as onWedgeScanningChanged() uses it.
    startWedgeScanner();
    loadPrefill();
}

ProductNewScreen::~ProductNewScreen()
{
    // The scanner page lives over the window: it goes with the screen.
    delete _scannerPortal;
    // Stopped in the destructor's body, while the scanner's virtual calls still reach this class.
    stopWedgeScanner();
}

bool ProductNewScreen::isWide() const
{
    return _window->width() >= Breakpoints::large;
}

void ProductNewScreen::offerCamera()
{
    // Before showForm() there is no form; showForm() calls here again once there is. An empty
    // function takes the camera action away on wide windows.
    if (_form)
        _form->setOnScanBarcode(isWide() ? std::function<void()>()
                                         : std::function<void()>([this] { setScannerOpen(true); }));
    // Width and flag must both agree. Widening the window closes the scanner page without clearing
    // _scannerOpen here, so narrowing it again reopens the page unless onClose has run.
    _scannerPortal->setInputs({.builder = {},
                               .open = _scannerOpen && !isWide(),
                               .onDetect = [this](const QString &code) { handleCameraScan(code); },
                               .onClose = [this] { setScannerOpen(false); },
                               .paused = false});
}

void ProductNewScreen::setScannerOpen(bool open)
{
    _scannerOpen = open;
    offerCamera();
}

void ProductNewScreen::onWedgeScanningChanged()
{
    _scanningOverlay->setShown(wedgeScanning());
}

QString ProductNewScreen::backTarget() const
{
    return ReturnToNavigation::backTargetOr(_router, QStringLiteral("/products"));
}

bool ProductNewScreen::hasReturnTarget() const
{
    // backTarget() can give "/products" as the fallback, so create() needs this to know whether a
    // return page is waiting for the barcode.
    return returnToOf(_router.currentLocation().toString()).has_value();
}

QCoro::Task<> ProductNewScreen::loadPrefill()
{
    QPointer self(this);
    const QString barcode = _inputs.barcode.value_or(QString()).trimmed();
    ProductFormData values;
    values.barcode = barcode;
    // Trimming made a blank barcode empty, so it counts as none. With no clone either, the form
    // appears at once, without a loader or a request.
    if (barcode.isEmpty() && !_inputs.clone) {
        showForm(values);
        co_return;
    }
    _prefilling = true;
    _page->setContent(
        nullptr, new PageLoader(*_app.translator,
                                {.label = _app.translator->tr(QStringLiteral("product.loading"))}));
    std::optional<QString> clone = _inputs.clone;
    ProductPrefill prefill = co_await _provider->prefill(barcode, std::move(clone));
    if (!self)
        co_return;
    // The code belongs to a known product: no form is built, and the address without the barcode
    // keeps the same lookup from running again.
    if (prefill.alreadyExists) {
        AppToast::error(this, _app.translator->tr(QStringLiteral("product.alreadyExists")));
        _router.go(u"/products/new");
        co_return;
    }
    _prefilling = false;
    showForm(std::move(prefill.values));
}

void ProductNewScreen::showForm(ProductFormData values)
{
    PageHeader::Options options;
    options.title = _app.translator->tr(QStringLiteral("product.addNew"));
    options.subtitle = _app.translator->tr(QStringLiteral("product.newSubtitle"));
    options.backTo = backTarget();
    options.onBack = [this] { cancel(); };
    options.compact = true;
    auto *header = new PageHeader(*_app.translator, _app.api->cache(), std::move(options));
    _form = new ProductForm(_app, std::move(values),
                            {.isEdit = false,
                             .hasCustomBarcode = false,
                             .submitLabel = _app.translator->tr(QStringLiteral("product.addNew"))});
    connect(_form, &ProductForm::submitted, this,
            [this](const ProductFormData &submitted) { create(submitted); });
    connect(_form, &ProductForm::cancelled, this, [this] { cancel(); });
    _page->setContent(header, _form);
    // Gives the new form its camera action, which earlier calls could not do without a form.
    offerCamera();
}

QCoro::Task<> ProductNewScreen::create(ProductFormData values)
{
    QPointer self(this);
    QPointer<ProductForm> form(_form);
    form->setSubmitting(true);
    JsonObject body = values.toJson();
    const ProductSaveResult result = co_await _provider->save(std::nullopt, std::move(body));
    if (!self)
        co_return;
    if (!result.saved) {
        if (!form)
            co_return;
        form->setSubmitting(false);
        form->showError(result.error);
        co_return;
    }
    // Saved: nothing is lost by leaving.
    if (!hasReturnTarget()) {
        _router.go(u"/products", Router::Leave::asked);
        co_return;
    }
    // The waiting page gets the code in its query: with a saved barcode of 12345, addBarcode is
    // 12345. If the answer has none, the trimmed barcode from the form is used.
    RouteLocation target = RouteLocation::parse(backTarget());
    // A generated code is known only from the answer.
    target.setQueryValue(QStringLiteral("addBarcode"),
                         result.saved->barcode.value_or(values.barcode.trimmed()));
    _router.go(target.toString(), Router::Leave::asked);
}

QCoro::Task<> ProductNewScreen::cancel()
{
    QPointer self(this);
    const bool leave = co_await confirmLeaveDirtyForm(this);
    if (!self || !leave)
        co_return;
    _router.go(backTarget(), Router::Leave::asked);
}

void ProductNewScreen::onWedgeScan(const QString &code)
{
    // Trimmed before measuring: "123" with spaces around it still counts three characters and is
    // ignored, while "1234" counts four and starts the page over.
    const QString trimmed = code.trimmed();
    if (trimmed.size() >= kShortestScan)
        applyScannedBarcode(trimmed);
}

void ProductNewScreen::handleCameraScan(const QString &code)
{
    // The scanner is closed before the navigation. Camera codes skip the length test, which is
    // there to sort out typed keys.
    setScannerOpen(false);
    applyScannedBarcode(code);
}

void ProductNewScreen::applyScannedBarcode(const QString &code)
{
    const RouteLocation current = _router.currentLocation();
    RouteLocation target{QStringLiteral("/products/new"), {}};
    target.setQueryValue(QStringLiteral("barcode"), code);
    // The return target and the clone are carried over, so a scan does not lose where to go back
    // to or what is being copied. Other query values are not kept.
    if (const std::optional<QString> returnTo = current.queryValue(u"returnTo"))
        target.setQueryValue(QStringLiteral("returnTo"), *returnTo);
    if (_inputs.clone)
        target.setQueryValue(QStringLiteral("clone"), *_inputs.clone);
    _router.go(target.toString());
}

} // namespace corvanta
