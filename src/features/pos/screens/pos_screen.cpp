/*
 * Runs the till: arranges the product pane and the cart as the layout and screen size ask, and
 * ties scanning, search, payment and the sheets to one cart and one product state. Changes of
 * scanner, flash, user or size reach the views through refreshViews, which hands them their inputs
 * anew, while buildBody replaces the cart widgets when the shape itself changes. Dialogs run as
 * coroutines inside guarded, which reports a failure and shows a toast. The screen may be
 * destroyed while a dialog waits, so coroutines that go on with members afterwards check a
 * QPointer first.
 */
#include "features/pos/screens/pos_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/layout/back_interceptor.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_live.h"
#include "core/platform/app_lifecycle.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/services/pos_layout.h"
#include "core/services/pos_layout_prefs.h"
#include "core/shop/money_format.h"
#include "core/shop/sale_tax.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/scanner/barcode_lookup_overlay.h"
#include "core/widgets/scanner/scanner_portal.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "core/widgets/stock_adjust_dialog.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/utils/observed_text.h"
#include "features/pos/utils/till_layout.h"
#include "features/pos/widgets/cart_dock.h"
#include "features/pos/widgets/cart_first_panel.h"
#include "features/pos/widgets/cart_panel.h"
#include "features/pos/widgets/cart_resize_handle.h"
#include "features/pos/widgets/day_summary_watcher.h"
#include "features/pos/widgets/desktop_cart_sidebar.h"
#include "features/pos/widgets/held_carts_rail.h"
#include "features/pos/widgets/payment_modal.h"
#include "features/pos/widgets/phone_cart.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "features/pos/widgets/pos_scan_page.h"
#include "features/pos/widgets/pos_search_bar.h"
#include "features/pos/widgets/product_grid_section.h"
#include "features/pos/widgets/quick_sale_sheet.h"
#include "features/pos/widgets/smart_link_sheet.h"
#include "features/pos/widgets/smart_numpad_modal.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>

namespace corvanta {

namespace {

const QString kPosPath = QStringLiteral("/pos");

} // namespace

PosScreen::PosScreen(AppContext &app, Router *router, std::optional<QString> addBarcode,
                     QWidget *parent)
    : QWidget(parent)
    , WedgeScannerMixin(*app.clock)
    , _app(app)
    , _router(router)
    , _addBarcode(std::move(addBarcode))
    , _audio(*app.preferences, app.audio)
    , _products(new ProductProvider(*app.cachedProducts, app.database, *app.api, *app.preferences,
                                    *app.clock, *app.translator, this))
    , _cart(new CartProvider(*app.preferences, *app.clock, this))
    , _keyboard(new PosKeyboard(this))
    , _linkBarcode(new ObservedText(this))
    , _storeGeneration(app.appState ? app.appState->storeGeneration() : 0)
{
    setObjectName(QStringLiteral("posScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);

    // With a shared live catalogue the screen claims it and fetches when it rings. Without one it
    // runs the products' own live updates and ties them to the application: stopped on pause,
    // started again with a fetch on resume.
    if (app.catalogLive) {
        _releaseCatalogue = app.catalogLive->claim();
        connect(app.catalogLive, &CatalogLive::rings, this,
                [this] { _products->fetchProducts(true); });
    } else {
        _products->startLive();
        if (app.lifecycle) {
            connect(app.lifecycle, &AppLifecycle::resumed, this, [this] {
                _products->startLive();
                _products->fetchProducts(true);
            });
            connect(app.lifecycle, &AppLifecycle::paused, this, [this] { _products->stopLive(); });
        }
    }
    connect(_products, &ProductProvider::changed, this, &PosScreen::syncCartStock);
    syncCartStock();
    // May reach refreshViews before any view exists; the grid check there makes that call do
    // nothing, and buildBody below refreshes with the loaded values.
    loadPosLayout();
    if (app.posLayoutPrefs)
        connect(app.posLayoutPrefs, &PosLayoutPrefs::changed, this, &PosScreen::loadPosLayout);
    if (app.appState)
        connect(app.appState, &AppStateProvider::changed, this, &PosScreen::followStore);
    followSyncEngine();
    connect(app.auth, &AuthProvider::changed, this, [this] {
        applyTaxMode();
        refreshViews();
    });
    applyTaxMode();

    _flashTimer.setSingleShot(true);
    _flashTimer.setInterval(kFlashTime);
    connect(&_flashTimer, &QTimer::timeout, this, [this] {
        _flashProductId.reset();
        refreshViews();
    });

    new PageActionBinding({{PageActionKind::search, [this] { focusSearch(); }}}, this);
    // A back press first closes an open scanner, and the answer is true only when it did.
    new BackInterceptor(this, [this] {
        if (!_scannerOpen)
            return false;
        setScannerOpen(false);
        return true;
    });

    // Made before buildBody, which ends in refreshViews: the portal and the lookup overlay are
    // used there without a check of their own.
    _scannerPortal = new ScannerPortal(app, this);
    _lookupOverlay = new BarcodeLookupOverlay(*app.translator, this);
    _scanningOverlay = new ScanningOverlay(*app.translator, this);
    buildBody();
    startWedgeScanner();
}

PosScreen::~PosScreen()
{
    // The scan page lives over the window and watches the cart: it goes first.
    delete _scannerPortal;
    stopWedgeScanner();
    // Gives back the claim taken in the constructor; empty when there was no shared live
    // catalogue.
    if (_releaseCatalogue)
        _releaseCatalogue();
    _products->stopLive();
    if (_linkSheet)
        _linkSheet->dismiss();
    // The views go before the till's state that they watch.
    delete _productPane;
    delete _cartHost;
    delete _heldRail;
    delete _floatingCart;
}

QLineEdit *PosScreen::searchField() const
{
    return _searchBar->field();
}

// --- layout

CartPanel::Actions PosScreen::cartActions()
{
    CartPanel::Actions actions{
        .onPay = [this] { openPayment(); },
        .onQuickCash = [this] { openPayment({.quickPayMethod = QStringLiteral("CASH")}); },
        .onFixStock = nullptr,
        .onEditLoose = [this](const CartItem &line) { editLooseLine(line); },
    };
    // The role is read when the actions are made, so a cart widget keeps its answer until it is
    // built again.
    if (stockFixAllowed())
        actions.onFixStock = [this](const QString &productId) { openStockFix(productId); };
    return actions;
}

// Built once and kept. buildBody moves this pane from one arrangement to the next, so the search
// field and the grid stay the same widgets with their state.
void PosScreen::buildProductPane()
{
    _productPane = new QWidget;
    _productPane->setObjectName(QStringLiteral("posProductPane"));
    _productPane->setAttribute(Qt::WA_StyledBackground);
    auto *pane = new QVBoxLayout(_productPane);
    pane->setContentsMargins(0, 0, 0, 0);
    // The grid keeps its own padding inside its scroll.
    pane->setSpacing(0);
    _searchBar = new PosSearchBar(*_products, *_cart, *_keyboard, *_app.translator, *_app.format,
                                  _app.api->cache());
    // Reads the user at each call, so a changed timezone or country counts without building the
    // grid again.
    const auto shopNow = [this] {
        const std::optional<UserInfo> &user = _app.auth->user();
        return localNow(*_app.clock, shopTimeZone(user ? user->organizationTimezone : std::nullopt,
                                                  user ? user->country : std::nullopt));
    };
    _grid = new ProductGridSection(*_products, *_cart, *_keyboard, *_app.translator, *_app.format,
                                   _app.thumbnails, _app.api->cache(), shopNow);
    pane->addWidget(_searchBar);
    pane->addWidget(_grid, 1);
    pane->addWidget(new DaySummaryWatcher(_app, _router));
}

// Replaces the layout and the cart widgets around the kept product pane. It runs again when a
// resize changes the answer of isDesktop, when the layout's id changes and when the language does.
void PosScreen::buildBody()
{
    const bool desktop = isDesktop();
    const PosLayoutSpec &spec = posLayoutSpec(_posLayout);
    // Remembered so that resizeEvent and loadPosLayout can tell a change of shape from one that
    // needs only fresh inputs.
    _builtDesktop = desktop;
    _builtLayout = spec.id;
    if (!_productPane)
        buildProductPane();
    // A widget holds one layout at a time, so the old one must go before the next is created on
    // this screen. Deleting a layout leaves its widgets alive: the product pane survives, and the
    // cart parts have to be deleted one by one.
    delete _body;
    delete std::exchange(_cartHost, nullptr);
    delete std::exchange(_heldRail, nullptr);
    delete std::exchange(_floatingCart, nullptr);
    // Both belonged to the deleted cart host, so only the pointers are cleared. placeCart takes a
    // null handle to mean that the cart cannot be resized.
    _sidebar = nullptr;
    _resizeHandle = nullptr;
    // Both forms need a desktop; a phone takes the first branch below whatever its layout says.
    const bool cartFirst = desktop && spec.id == QLatin1String("cart");
    const bool bottom = desktop && spec.cartSide == QLatin1String("bottom");
    _productPane->setProperty("card", cartFirst);
    _searchBar->setContentsMargins(desktop ? 16 : 12, 16, desktop ? 16 : 12, 0);
    _body = bottom ? static_cast<QBoxLayout *>(new QVBoxLayout(this))
                   : static_cast<QBoxLayout *>(new QHBoxLayout(this));
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(0);
    // Phones have no cart beside the products: the floating button opens it as a sheet. The rail
    // and the button are children of the screen but not in its layout, so they take no room from
    // the products.
    if (!desktop) {
        _body->addWidget(_productPane, 1);
        _heldRail = new HeldCartsRail(*_cart, *_app.translator, *_app.format, this);
        _floatingCart = new FloatingCartButton(*_cart, *_app.translator, *_app.format, this);
        connect(_floatingCart, &QPushButton::clicked, this, &PosScreen::openCartSheet);
    } else if (cartFirst) {
        _cartHost = new CartFirstCard(_app, *_cart, *_keyboard, cartActions());
        _body->setContentsMargins(16, 16, 16, 16);
        _body->setSpacing(16);
        _body->addWidget(_cartHost);
        _body->addWidget(_productPane, 1);
    } else if (bottom) {
        _cartHost = new CartDock(_app, *_cart, *_keyboard, cartActions());
        _body->addWidget(_productPane, 1);
        _body->addWidget(_cartHost);
    } else {
        _sidebar = new DesktopCartSidebar(_app, *_cart, *_keyboard, cartActions(), spec.id);
        _cartHost = _sidebar;
        // A maximum percentage above zero makes the column resizable. The handle and the sidebar
        // then share one host, so deleting _cartHost removes both.
        if (spec.cartMaxPercent > 0) {
            _cartHost = new QWidget;
            _cartHost->setObjectName(QStringLiteral("posResizableCart"));
            auto *row = new QHBoxLayout(_cartHost);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            _resizeHandle = new CartResizeHandle;
            row->addWidget(_resizeHandle);
            row->addWidget(_sidebar);
        }
        _body->addWidget(_productPane, 1);
        _body->addWidget(_cartHost);
    }
    refreshViews();
}

// Sets the width of a resizable or cart-first column. The limits come from the present screen
// width, so this has to run after each resize, which refreshViews sees to on desktops.
void PosScreen::placeCart()
{
    const PosLayoutSpec &spec = posLayoutSpec(_posLayout);
    if (_resizeHandle) {
        const CartWidthBounds bounds = cartWidthBounds(spec, width());
        const double shown = shownCartWidth(bounds, _dragCartWidth, _cartWidth);
        _sidebar->setColumnWidth(shown);
        _resizeHandle->setInputs(
            {.width = shown,
             .minWidth = bounds.min,
             .maxWidth = bounds.max,
             .onResize = [this](double to) { resizeCart(to); },
             .onCommit = [this](double to) { commitCartWidth(to); },
             .semanticLabel = _app.translator->tr(QStringLiteral("pos.checkoutCart"))});
    } else if (auto *card = qobject_cast<CartFirstCard *>(_cartHost)) {
        // The cast drops the fraction, as fixed widths are whole pixels: 412.8 becomes 412.
        card->setFixedWidth(int(cartFirstCardWidth(spec, width())));
    }
}

// Holds the width of an unfinished drag apart from the stored one, so the preferences are not
// written at each move.
void PosScreen::resizeCart(double width)
{
    _dragCartWidth = width;
    placeCart();
}

// Ends the drag and stores its width. The member is set before the preferences, so a change signal
// that brings back the same width finds nothing new in loadPosLayout.
void PosScreen::commitCartWidth(double width)
{
    _dragCartWidth.reset();
    _cartWidth = width;
    if (_app.posLayoutPrefs)
        _app.posLayoutPrefs->setCartWidth(width);
    placeCart();
}

void PosScreen::openCartSheet()
{
    // The scan page lies over the window, so it is closed before the sheet opens.
    setScannerOpen(false);
    guarded(showCartSheet(this, _app, *_cart, *_keyboard, cartActions()),
            QStringLiteral("PosScreen.cartSheet"));
}

// Hands the views their whole input from the present members. A member that is read here shows its
// new value only after another call, so code that changes one has to end in this method.
void PosScreen::refreshViews()
{
    if (!_grid)
        return;
    const bool desktop = isDesktop();
    const bool narrow = !desktop;
    if (desktop)
        placeCart();
    std::optional<QString> viewOverride;
    if (narrow)
        viewOverride = phoneViewOverride();
    // Where the store forbids quick sale, the grid gets an empty function in place of the
    // callback.
    const bool quickSale = quickSaleAllowed();
    _grid->setInputs({.layout = _posLayout,
                      .narrowScreen = narrow,
                      .viewOverride = viewOverride,
                      .flashId = _flashProductId,
                      .onAdd = [this](const Product &product) { addWithPending(product); },
                      .onQuickSale = quickSale ? std::function<void()>([this] { openQuickSale(); })
                                               : std::function<void()>(),
                      .onAddProduct = [this] { goToNewProduct(std::nullopt); }});
    _searchBar->setInputs({.isDesktop = desktop,
                           .scannerOpen = _scannerOpen,
                           .onToggleScanner = [this] { toggleScanner(); },
                           .quickActions = quickActions(),
                           .mobileView = _mobileView,
                           .onToggleMobileView = [this] { toggleMobileView(); },
                           .onRefresh = [this] { return _products->fetchProducts(true); },
                           .onSearchTyped = [this] { searchTyped(); }});
    refreshNotice();
    refreshScannerPortal();
}

// The list setting gives rows. Otherwise a layout whose own phone view is rows or compact is
// turned into cards, so that switching from list to grid makes a visible difference; other layouts
// keep their own view. With the setting "grid" and a layout of "rows", the answer is "cards".
std::optional<QString> PosScreen::phoneViewOverride() const
{
    if (_mobileView == QLatin1String("list"))
        return QStringLiteral("rows");
    const QString &own = posLayoutSpec(_posLayout).mobileProductView;
    if (own == QLatin1String("rows") || own == QLatin1String("compact"))
        return QStringLiteral("cards");
    return std::nullopt;
}

void PosScreen::refreshNotice()
{
    // The lookup overlay is made just before this one, so a single check covers both.
    if (!_scanningOverlay)
        return;
    _lookupOverlay->showCode(_lookupBarcode);
    _scanningOverlay->setShown(wedgeScanning());
}

void PosScreen::refreshScannerPortal()
{
    // The camera scanner of phones is a full page over the till; desktops scan with a wedge.
    const bool paused = _numpadOpen || _linkSheetOpen;
    _scannerPortal->setInputs(
        {.builder = [this, paused]() -> QWidget * {
             return new PosScanPage(
                 _app, *_cart,
                 {.onDetect = [this](const QString &code) { handleCameraScan(code); },
                  .onClose = [this] { setScannerOpen(false); },
                  .onViewOrder = [this] { openCartSheet(); }},
                 paused);
         },
         .open = _scannerOpen && !isDesktop(),
         .onDetect = [this](const QString &code) { handleCameraScan(code); },
         .onClose = [this] { setScannerOpen(false); },
         .paused = paused});
    // The builder captured `paused` when it was handed over, and a page that is already open was
    // built with an earlier value. It is told the present one here.
    if (auto *page = qobject_cast<PosScanPage *>(_scannerPortal->page()))
        page->setPaused(paused);
}

// Crossing between phone and desktop needs other widgets; within one form fresh inputs are enough,
// since the cart's width limits follow the screen's width.
void PosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isDesktop() != _builtDesktop)
        buildBody();
    else
        refreshViews();
}

void PosScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The exchange gives false on the first show and sets the flag, so hiding and showing the till
    // again neither adds the barcode twice nor moves the focus.
    if (std::exchange(_shownOnce, true))
        return;
    if (_addBarcode && !_addBarcode->isEmpty()) {
        const QString code = *_addBarcode;
        // The code given to the constructor takes the same way as a camera scan. The timer has the
        // screen as its context, so it does nothing once the screen is destroyed.
        QTimer::singleShot(kAddBarcodeDelay, this, [this, code] { handleCameraScan(code); });
    }
    // Queued, so the field is focused after the show event has been handled.
    if (isDesktop())
        QMetaObject::invokeMethod(
            this, [this] { focusSearch(); }, Qt::QueuedConnection);
}

void PosScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The cart's column, its tabs and shortcut strip, and the phone's cart buttons write their
    // texts and take their side when built: a new language or writing direction builds them anew,
    // once the change has reached every widget.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PosScreen::buildBody, Qt::QueuedConnection);
}

// --- following the application

void PosScreen::applyTaxMode()
{
    const std::optional<UserInfo> &user = _app.auth->user();
    // Without a user or tax settings the mode is set to none, so the previous user's mode does not
    // linger.
    _cart->setTaxMode(user && user->organizationTax ? user->organizationTax->mode()
                                                    : TaxMode::none);
}

void PosScreen::followStore()
{
    const int generation = _app.appState->storeGeneration();
    // The signal may come for other changes too; only a new generation counts as a store switch
    // and empties the carts.
    if (generation == _storeGeneration)
        return;
    _storeGeneration = generation;
    // Queued, so the carts are not reset in the midst of the signal. What belongs to the former
    // store goes first: carts, pending quantity and search text. The query is cleared on the
    // provider directly as well, before the products are loaded again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            _cart->resetAllCarts();
            _keyboard->leaveCart();
            _keyboard->setPendingQty(std::nullopt);
            _searchBar->field()->clear();
            _products->setSearchQuery(QString());
            guarded(_products->reloadForStoreSwitch(), QStringLiteral("PosScreen.storeSwitch"));
        },
        Qt::QueuedConnection);
}

void PosScreen::followSyncEngine()
{
    // Keeps the connection to the same engine, since connecting again would make onRecorded run
    // twice for each signal.
    if (_app.syncEngine == _syncEngine)
        return;
    disconnect(_recordedConnection);
    _syncEngine = _app.syncEngine;
    if (_syncEngine)
        _recordedConnection =
            connect(_syncEngine, &SyncEngine::recordedCountChanged, this, &PosScreen::onRecorded);
}

void PosScreen::onRecorded()
{
    if (!_syncEngine)
        return;
    // Tries to change the loaded stock by the engine's last delta for the active store, which
    // spares a request. Only when the provider answers false are the products fetched.
    if (!_products->applyStockDelta(_syncEngine->lastStockDelta(), _app.auth->activeStoreId()))
        guarded(_products->fetchProducts(), QStringLiteral("PosScreen.recorded"));
}

void PosScreen::syncCartStock()
{
    // Until a catalogue is loaded there are no figures to copy, and the cart lines keep the stock
    // they have.
    if (!_products->hasCatalog())
        return;
    _cart->syncStockFromCatalog(_products->stockFor(_cart->cartProductIds()));
}

void PosScreen::loadPosLayout()
{
    if (!_app.posLayoutPrefs)
        return;
    const QString layout = _app.posLayoutPrefs->layout();
    const QString mobileView = _app.posLayoutPrefs->mobileView();
    const double cartWidth = _app.posLayoutPrefs->cartWidth();
    // The width is compared exactly because it is a stored value read back, not one worked out
    // again.
    if (layout == _posLayout && mobileView == _mobileView && cartWidth == _cartWidth)
        return;
    _posLayout = layout;
    _mobileView = mobileView;
    _cartWidth = cartWidth;
    // Compares resolved ids, so another name that resolves to the layout already built causes no
    // rebuild. Before the pane exists, building is left to the constructor.
    if (_productPane && posLayoutSpec(layout).id != _builtLayout)
        buildBody();
    else
        refreshViews();
}

// Writes the preference and leaves _mobileView alone; the new value comes back through
// loadPosLayout. Without preferences nothing changes.
void PosScreen::toggleMobileView()
{
    if (_app.posLayoutPrefs)
        _app.posLayoutPrefs->setMobileView(
            _mobileView == QLatin1String("list") ? QStringLiteral("grid") : QStringLiteral("list"));
}

void PosScreen::toggleScanner()
{
    setScannerOpen(!_scannerOpen);
}

void PosScreen::setScannerOpen(bool open)
{
    // Callers close the scanner before opening a dialog without asking whether it is open, so an
    // unchanged state must cost no refresh.
    if (open == _scannerOpen)
        return;
    _scannerOpen = open;
    refreshViews();
}

void PosScreen::onWedgeScanningChanged()
{
    refreshNotice();
}

void PosScreen::flash(const QString &productId)
{
    // Starting a running timer begins its time anew, so a second product flashed soon after the
    // first is shown for the full time.
    _flashProductId = productId;
    _flashTimer.start();
    refreshViews();
}

void PosScreen::showToast(const QString &message, const std::optional<QString> &description,
                          bool isError)
{
    const QString id = QStringLiteral("pos");
    // An error shows the message alone; a description passed with it is not used.
    if (isError)
        AppToast::error(this, message, id);
    else
        AppToast::success(this, message, {.description = description, .id = id});
}

// --- roles, store and prices

bool PosScreen::userHasAnyRole(const QStringList &roles) const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    if (!user)
        return false;
    QList<Role> wanted;
    for (const QString &role : roles)
        wanted.append(parseRole(role));
    return user->hasAnyRole(wanted);
}

// Only an explicit false on the active store forbids quick sale. With no active store, or one that
// is not among the user's stores, it is allowed.
bool PosScreen::quickSaleAllowed() const
{
    const std::optional<QString> &active = _app.auth->activeStoreId();
    for (const StoreInfo &store : _app.auth->stores()) {
        if (active && store.id == *active)
            return store.quickSaleEnabled != false;
    }
    return true;
}

QList<PosQuickAction> PosScreen::quickActions()
{
    const Translator &translator = *_app.translator;
    QList<PosQuickAction> actions;
    if (quickSaleAllowed())
        actions.append({translator.tr(QStringLiteral("pos.quickSale")), AppIcons::flashOn,
                        AppColors::slate600, [this] { openQuickSale(); }});
    // This action and the next need both a sheet supplied by the application and a fitting role. A
    // cashier may receive a payment but gets no expense action.
    if (_app.showReceivePaymentSheet &&
        userHasAnyRole(
            {QStringLiteral("OWNER"), QStringLiteral("ADMIN"), QStringLiteral("CASHIER")}))
        actions.append({translator.tr(QStringLiteral("pos.receiveBaki")), AppIcons::payments,
                        AppColors::emerald600, [this] { openReceive(); }});
    if (_app.showQuickExpenseSheet &&
        userHasAnyRole({QStringLiteral("OWNER"), QStringLiteral("ADMIN")}))
        actions.append({translator.tr(QStringLiteral("pos.quickExpense")), AppIcons::moneyOff,
                        AppColors::rose, [this] { openQuickExpense(); }});
    return actions;
}

// The organization's own tax settings come first; without them the country decides, and without a
// user an empty country is passed on.
ShopTaxSettings PosScreen::shopTax() const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    if (user && user->organizationTax)
        return *user->organizationTax;
    return resolveShopTax(user ? user->organizationCountry : std::nullopt);
}

bool PosScreen::promoActive(const Product &product) const
{
    if (!product.promoPrice)
        return false;
    const std::optional<UserInfo> &user = _app.auth->user();
    // The promotion's start and end are judged by the shop's clock, which may differ from the
    // device's timezone.
    const Instant now =
        localNow(*_app.clock, shopTimeZone(user ? user->organizationTimezone : std::nullopt,
                                           user ? user->country : std::nullopt));
    return promoStatus({product.promoPrice, product.sellingPrice, product.promoStartsAt,
                        product.promoEndsAt},
                       now) == PromoStatus::active;
}

// Reading the promo price is valid because promoActive is false without one. With a selling price
// of 120 and a promo price of 100, the answer is 100 while the promotion is active and 120 before
// and after.
double PosScreen::chargedPrice(const Product &product) const
{
    return promoActive(product) ? *product.promoPrice : product.sellingPrice;
}

// --- actions

QCoro::Task<> PosScreen::guarded(QCoro::Task<> action, QString where)
{
    QPointer self(this);
    bool failed = false;
    try {
        co_await std::move(action);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), where);
        failed = true;
    }
    // The error has been reported by now even if the screen is gone; only the toast needs a living
    // screen.
    if (failed && self)
        showToast(_app.translator->tr(QStringLiteral("common.error")), std::nullopt, true);
}

void PosScreen::focusSearch()
{
    _keyboard->leaveCart();
    _searchBar->field()->setFocus(Qt::ShortcutFocusReason);
}

void PosScreen::openPayment(PaymentModalOptions options)
{
    if (_paymentOpen || _cart->isEmpty())
        return;
    setScannerOpen(false);
    // Set before the coroutine starts, so a second press while the dialog is open returns at the
    // check above.
    _paymentOpen = true;
    guarded(runPayment(std::move(options)), QStringLiteral("PosScreen.payment"));
}

QCoro::Task<> PosScreen::runPayment(PaymentModalOptions options)
{
    QPointer self(this);
    AppContext &app = _app;
    CartProvider &cart = *_cart;
    Router *router = _router;
    QWidget *context = this;
    // The dialog records the sale itself; whatever fails after it, the till takes keys again.
    std::exception_ptr failure;
    try {
        co_await showPaymentModal(context, app, cart, std::move(options), router);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        _paymentOpen = false;
    // Thrown again only after the flag is cleared, so that guarded can report the failure and show
    // its toast.
    if (failure)
        std::rethrow_exception(failure);
}

void PosScreen::openQuickSale()
{
    if (_quickSaleOpen)
        return;
    setScannerOpen(false);
    _quickSaleOpen = true;
    guarded(runQuickSale(), QStringLiteral("PosScreen.quickSale"));
}

QCoro::Task<> PosScreen::runQuickSale()
{
    QPointer self(this);
    QWidget *context = this;
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    std::optional<QuickSaleResult> result;
    try {
        result = co_await QuickSaleSheet::show(context, translator, format);
    } catch (...) {
        // The throw skips the reset further down; without this one a failed sheet would keep quick
        // sale from opening again.
        if (self)
            _quickSaleOpen = false;
        throw;
    }
    if (!self)
        co_return;
    _quickSaleOpen = false;
    // A sheet closed without a result, or an amount that is not above zero, adds nothing to the
    // cart.
    if (!result || !(result->amount > 0))
        co_return;
    QString name = translator.tr(QStringLiteral("pos.quickSaleItem"));
    // The note becomes part of the item's name: the name "Quick sale" with the note "Bag" gives
    // "Quick sale (Bag)".
    if (result->note && !result->note->isEmpty())
        name += QStringLiteral(" (") + *result->note + u')';
    const ShopTaxSettings tax = shopTax();
    // With tax disabled the item gets rate 0, even if the settings still carry a default rate.
    _cart->addQuickItem(name, result->amount, tax.enabled ? tax.defaultRate : 0);
    _audio.play(AppAudio::kSuccess);
}

void PosScreen::openQuickExpense()
{
    if (!_app.showQuickExpenseSheet)
        return;
    setScannerOpen(false);
    guarded(runSheet(_app.showQuickExpenseSheet), QStringLiteral("PosScreen.quickExpense"));
}

void PosScreen::openReceive()
{
    if (!_app.showReceivePaymentSheet)
        return;
    setScannerOpen(false);
    guarded(runSheet(_app.showReceivePaymentSheet), QStringLiteral("PosScreen.receive"));
}

// The till ignores what the sheets answer: a payment or an expense changes nothing on its cart.
QCoro::Task<> PosScreen::runSheet(std::function<QCoro::Task<bool>(QWidget *)> sheet)
{
    QWidget *context = this;
    // The function came in by value, so the coroutine's own copy lives until the sheet is done.
    co_await sheet(context);
}

// The reports page opens the day close from its query, so the close happens beside the figures.
void PosScreen::openDayClose()
{
    if (_router)
        _router->go(QStringLiteral("/reports?dayClose=open"));
}

bool PosScreen::stockFixAllowed() const
{
    return userHasAnyRole(
        {QStringLiteral("OWNER"), QStringLiteral("ADMIN"), QStringLiteral("STOCK_MANAGER")});
}

void PosScreen::openStockFix(const QString &productId)
{
    // Asked again because the callback may have been handed to a cart widget before the user or
    // the role changed.
    if (!stockFixAllowed())
        return;
    // The whole loaded catalogue, not only what the grid lists for the search at hand.
    if (std::optional<Product> product = _products->loadedProduct(productId))
        guarded(runStockFix(*std::move(product)), QStringLiteral("PosScreen.stockFix"));
}

QCoro::Task<> PosScreen::runStockFix(Product product)
{
    QPointer self(this);
    QWidget *context = this;
    const StockAdjustResult result = co_await StockAdjustDialog::show(context, _app, product);
    if (!self || result.kind == StockAdjustResult::Kind::nothing)
        co_return;
    // The user chose to buy stock instead: the till is left for the purchase page, which gets the
    // product and the way back in its query. Nothing was adjusted, so no fetch follows.
    if (result.kind == StockAdjustResult::Kind::createPurchase) {
        if (_router) {
            RouteLocation target{QStringLiteral("/purchases/new"),
                                 {{QStringLiteral("productId"), result.productId},
                                  {QStringLiteral("returnTo"), kPosPath}}};
            _router->go(target.toString());
        }
        co_return;
    }
    // A second wait, so the screen has to be checked again after it. The fetch comes first because
    // the line's stock is then read from the loaded products.
    co_await _products->fetchProducts();
    if (!self)
        co_return;
    const QHash<QString, double> stock = _products->stockFor({product.id});
    // QHash::value gives 0 for a missing key. Without this check a product that is no longer
    // loaded would look sold out on its cart line.
    if (stock.contains(product.id))
        _cart->syncLineStock(product.id, stock.value(product.id));
}

void PosScreen::editLooseLine(const CartItem &line)
{
    guarded(runEditLooseLine(line), QStringLiteral("PosScreen.editLoose"));
}

QCoro::Task<> PosScreen::runEditLooseLine(CartItem line)
{
    QPointer self(this);
    // Works on a copy of the line, because the cart may change while the numpad is open; the
    // line's id finds it again afterwards.
    const SmartNumpadProduct product{.productName = line.productName,
                                     .unitCode = line.unit,
                                     .availableQuantity = line.stock,
                                     .unitPrice = line.unitPrice,
                                     .initialQuantity = line.quantity};
    const std::optional<double> quantity = co_await askQuantity(product);
    // A cancelled numpad or a quantity of zero leaves the line as it was; it does not remove it.
    if (self && quantity && *quantity > 0)
        _cart->updateQuantity(line.lineId, *quantity);
}

void PosScreen::goToNewProduct(const std::optional<QString> &barcode)
{
    if (!_router)
        return;
    RouteLocation target{QStringLiteral("/products/new"), {}};
    // The barcode parameter is left out when there is none, as from the grid's add button;
    // returnTo is passed either way.
    if (barcode)
        target.query.append({QStringLiteral("barcode"), *barcode});
    target.query.append({QStringLiteral("returnTo"), kPosPath});
    _router->go(target.toString());
}

} // namespace corvanta
