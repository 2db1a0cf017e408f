/*
 * Builds the form for entering a new stock purchase and keeps it in step with PurchaseNewProvider,
 * which holds the values. Edits go from the fields to the provider; its changed signal comes back
 * to refresh(), which either rebuilds the page or only updates figures, depending on whether the
 * string from shape() has changed. Scans from a wedge scanner, the camera page or a prefill all
 * meet in handleBarcode(). Widgets are found again by object names ending in the line's serial, so
 * these names tie the card builders to updateFigures(). Coroutines check a QPointer after waiting,
 * because the screen may be gone by then.
 */
#include "features/purchases/screens/purchase_new_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/layout/back_interceptor.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/platform/clock.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/shop/barcode_checks.h"
#include "core/shop/markets.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/bounce_tap.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/scanner/scanner_portal.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "core/widgets/window_size.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/purchase_amounts.h"
#include "features/purchases/utils/purchase_date_label.h"
#include "features/purchases/widgets/decimal_field.h"
#include "features/purchases/widgets/payment_method_grid.h"
#include "features/purchases/widgets/product_picker.h"
#include "features/purchases/widgets/purchase_form_parts.h"
#include "features/purchases/widgets/purchase_scan_page.h"
#include "features/purchases/widgets/supplier_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace corvanta {

namespace {

// Codes this short are keys pressed by a person, not a scan.
constexpr int kShortestScan = 3;

// The field has no parent until the caller puts it in a layout. Its text is set in the
// constructor, before the caller connects textChanged, so building a page does not report an edit
// to the provider.
QLineEdit *textField(const QString &objectName, const QString &text)
{
    auto *field = new QLineEdit(text);
    field->setObjectName(objectName);
    return field;
}

} // namespace

// The order matters. The provider exists before its signal is connected, and the page is built
// before the scanner portal is made. A window callback arriving in between is harmless to the
// portal, as refreshScanner() returns while _scannerPortal is null; that is also why it is called
// again once the portal exists.
PurchaseNewScreen::PurchaseNewScreen(AppContext &app, Router &router, PurchasePrefill prefill,
                                     QWidget *parent)
    : QWidget(parent)
    , WedgeScannerMixin(*app.clock)
    , _app(app)
    , _router(router)
    , _provider(new PurchaseNewProvider(
          *app.api, *app.translator, *app.clock, purchaseTimeZone(app), app.saleSubmitter,
          app.auth->activeStoreId(), app.auth->user() ? app.auth->user()->id : QString(),
          app.database, this))
    , _audio(*app.preferences, app.audio)
{
    setObjectName(QStringLiteral("purchaseNewScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A QWidget subclass paints a style sheet background only with this attribute; without it the
    // "surface" property would have no background to show.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(_provider, &PurchaseNewProvider::changed, this, &PurchaseNewScreen::refresh);
    // The form counts as dirty only while _leaving is false. save(), leave() and
    // createProductFor() set the flag just before they navigate, so that a move already decided on
    // is not questioned again.
    new DirtyFormGuard(this, [this] { return !_leaving && _provider->isDirty(); });
    new PageActionBinding({{PageActionKind::save, [this] { save(); }}}, this);
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    // The width classes are part of shape(), so resizing within one class leaves the widgets alone
    // and crossing a breakpoint rebuilds the page.
    _window = new WindowSize(this, [this](QSize) {
        if (shape() != _builtShape)
            build();
        // Wide windows have no camera: a scanner left open there would only swallow a back.
        if (!isNarrow())
            setScannerOpen(false);
        refreshScanner();
    });
    // Returning true uses up the back action. With the scanner open, the first back closes it and
    // the form stays; with it closed, false lets back go on as usual.
    new BackInterceptor(this, [this] {
        if (!_scannerOpen)
            return false;
        setScannerOpen(false);
        return true;
    });
    build();
    _scannerPortal = new ScannerPortal(app, this);
    // The overlay must exist before startWedgeScanner(), since onWedgeScanningChanged() uses it
    // without a null check.
    _scanningOverlay = new ScanningOverlay(*app.translator, this);
    refreshScanner();
    startWedgeScanner();
    // The supplier name needs no lookup, so it is set at once. The rest of the prefill is queued
    // with this screen as context, which means Qt drops the call if the screen is destroyed first.
    // applyPrefill() takes its argument by value, so the coroutine keeps its own copy once the
    // queued lambda is gone.
    if (prefill.supplier && !prefill.supplier->isEmpty())
        _provider->setVendorName(*prefill.supplier);
    // The products come after the first frame, onto the form the user sees.
    QMetaObject::invokeMethod(
        this, [this, prefill = std::move(prefill)] { applyPrefill(prefill); },
        Qt::QueuedConnection);
}

PurchaseNewScreen::~PurchaseNewScreen()
{
    // The scan page lives over the window and follows the form: it goes first.
    delete _scannerPortal;
    stopWedgeScanner();
}

void PurchaseNewScreen::onWedgeScanningChanged()
{
    _scanningOverlay->setShown(wedgeScanning());
}

// While _window is null, this and the other two width checks all answer false, which gives the
// stacked page with the middle sizes.
bool PurchaseNewScreen::isNarrow() const
{
    return _window && _window->width() < Breakpoints::medium;
}

bool PurchaseNewScreen::isWide() const
{
    return _window && _window->width() >= Breakpoints::wide;
}

int PurchaseNewScreen::padding() const
{
    return isNarrow() ? 20 : 28;
}

bool PurchaseNewScreen::isLarge() const
{
    return _window && _window->width() >= Breakpoints::large;
}

// The open state is deliberately no part of shape(), so opening the scanner never rebuilds the
// form. Instead this method restyles the existing toggle and hands the portal new inputs. Calls
// that change nothing return early, which lets callers close the scanner without asking whether it
// was open.
void PurchaseNewScreen::setScannerOpen(bool open)
{
    if (open == _scannerOpen)
        return;
    _scannerOpen = open;
    showScannerToggle();
    refreshScanner();
}

// Pushes the current state to the portal; call it after any change to _scannerOpen, _linkSheetOpen
// or the window width. The portal is open only if the flag is set and the window is narrow. The
// builder captures the paused value of this call, so a page built from it starts in the right
// state.
void PurchaseNewScreen::refreshScanner()
{
    if (!_scannerPortal)
        return;
    const bool paused = _linkSheetOpen;
    _scannerPortal->setInputs(
        {.builder = [this, paused]() -> QWidget * {
             return new PurchaseScanPage(
                 _app, *_provider,
                 {.onDetect = [this](const QString &code) { handleBarcode(code); },
                  .onClose = [this] { setScannerOpen(false); }},
                 paused);
         },
         .open = _scannerOpen && isNarrow(),
         .onDetect = [this](const QString &code) { handleBarcode(code); },
         .onClose = [this] { setScannerOpen(false); },
         .paused = paused});
    // A page that already stands was built with an earlier paused value, so it is told of the new
    // one directly.
    if (auto *page = qobject_cast<PurchaseScanPage *>(_scannerPortal->page()))
        page->setPaused(paused);
}

// Each narrow build makes a new button and points _scanToggle at it, so later state changes reach
// the button of the current page. The look is applied at once because the scanner may be open
// while the page is rebuilt.
QToolButton *PurchaseNewScreen::scannerToggle()
{
    _scanToggle = new QToolButton;
    _scanToggle->setObjectName(QStringLiteral("purchaseScannerToggle"));
    _scanToggle->setFixedSize(40, 40);
    _scanToggle->setCursor(Qt::PointingHandCursor);
    connect(_scanToggle, &QToolButton::clicked, this, [this] { setScannerOpen(!_scannerOpen); });
    showScannerToggle();
    return _scanToggle;
}

void PurchaseNewScreen::showScannerToggle()
{
    if (!_scanToggle)
        return;
    // Open: filled with a close icon; closed: a light button with the scan icon.
    _scanToggle->setAccessibleName(_app.translator->tr(
        _scannerOpen ? QStringLiteral("common.close") : QStringLiteral("barcode.scan")));
    _scanToggle->setToolTip(_scanToggle->accessibleName());
    _scanToggle->setIcon(
        IconView::toIcon(_scannerOpen ? AppIcons::close : AppIcons::qrCodeScanner, 20,
                         QColor(_scannerOpen ? AppColors::onPrimary : AppColors::muted)));
    setStyleState(_scanToggle, "open", _scannerOpen);
}

// The length is checked after trimming: " 12 " leaves two characters and is dropped, while "123"
// has the three that kShortestScan asks for and goes on.
void PurchaseNewScreen::onWedgeScan(const QString &code)
{
    // Trimmed but not lower-cased: the backend and a new product keep the code as printed.
    const QString trimmed = code.trimmed();
    if (trimmed.size() >= kShortestScan)
        handleBarcode(trimmed);
}

// While the link sheet or the product picker is open, keys belong to that window and must not be
// gathered into a scan for the form behind it. The mixin's own reasons to ignore a key still
// apply.
bool PurchaseNewScreen::shouldIgnoreWedgeKey() const
{
    return _linkSheetOpen || _pickerOpen || WedgeScannerMixin::shouldIgnoreWedgeKey();
}

// Looks the code up and adds the product, or offers to link the code if it is linkable and the app
// supplies a link sheet; otherwise an error toast is shown. The code is taken by value because the
// coroutine can outlive the caller's string. Waiting for openLinkSheet() means that a caller which
// awaits this method, as applyPrefill() does, also waits until the sheet is closed.
QCoro::Task<> PurchaseNewScreen::handleBarcode(QString code)
{
    QPointer self(this);
    try {
        const std::optional<Product> product = co_await _app.cachedProducts->resolveBarcode(code);
        if (!self)
            co_return;
        if (product) {
            _audio.play(AppAudio::kSuccess);
            _provider->applyProduct(*product);
            co_return;
        }
        _audio.play(AppAudio::kError);
        if (isLinkableBarcode(code) && _app.showBarcodeLinkSheet)
            co_await openLinkSheet(code);
        else
            AppToast::error(this, _app.translator->tr(QStringLiteral("pos.barcodeNotRecognised")));
    } catch (...) {
        // A failure is reported even if the screen has gone in the meantime; only the toast needs
        // a living screen.
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: scan"));
        if (self)
            AppToast::error(this, _app.translator->tr(QStringLiteral("common.error")));
    }
}

// Shows one sheet at a time: a second unknown code arriving while a sheet is open is dropped. The
// caller must have checked that _app.showBarcodeLinkSheet is set, as handleBarcode() does.
QCoro::Task<> PurchaseNewScreen::openLinkSheet(QString code)
{
    if (_linkSheetOpen)
        co_return;
    QPointer self(this);
    setScannerOpen(false);
    // The flag does three jobs: it blocks a second sheet, makes shouldIgnoreWedgeKey() refuse
    // keys, and reaches the portal as paused through the refresh that follows.
    _linkSheetOpen = true;
    refreshScanner();
    // The callbacks hold the QPointer rather than the bare screen, so a choice made after the
    // screen is destroyed does nothing.
    BarcodeLinkActions actions{.onCreateNew =
                                   [self](const QString &current) {
                                       if (self)
                                           self->createProductFor(current);
                                   },
                               .onLinked =
                                   [self](const QString &productId) {
                                       if (self)
                                           self->addLinked(productId);
                                   }};
    QWidget *parent = this;
    co_await _app.showBarcodeLinkSheet(parent, code, std::move(actions));
    if (!self)
        co_return;
    // Reached once the sheet's task has finished, whatever was chosen in it. Scans are accepted
    // again from here, and the portal is refreshed so that it does not stay paused.
    _linkSheetOpen = false;
    refreshScanner();
}

// The draft is stashed before anything else, while the provider still holds the form. _leaving
// must be set before the router moves, or the dirty form guard would still see unsaved input. The
// returnTo value names this form's route, so that the product page can lead back here.
void PurchaseNewScreen::createProductFor(const QString &code)
{
    // Parked, not lost: the form comes back once the product exists.
    _provider->stashDraft();
    _leaving = true;
    RouteLocation target{QStringLiteral("/products/new"), {}};
    target.setQueryValue(QStringLiteral("barcode"), code);
    target.setQueryValue(QStringLiteral("returnTo"), QStringLiteral("/purchases/new"));
    _router.go(target.toString());
}

// Called from the link sheet once a code has been tied to a product. The lookup is by product id,
// not by code, and a product that cannot be found ends in a toast without opening the sheet again.
QCoro::Task<> PurchaseNewScreen::addLinked(QString productId)
{
    // The catalogue's product, so that the line starts from its real cost and stock.
    QPointer self(this);
    try {
        const std::optional<Product> product = co_await _app.cachedProducts->resolveId(productId);
        if (!self)
            co_return;
        if (!product) {
            AppToast::error(this, _app.translator->tr(QStringLiteral("purchases.productNotFound")));
            co_return;
        }
        _audio.play(AppAudio::kSuccess);
        _provider->applyLinked(*product);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: linked"));
        if (self)
            AppToast::error(this, _app.translator->tr(QStringLiteral("common.error")));
    }
}

void PurchaseNewScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // build() is called directly because shape() holds no language: refresh() would see no
    // difference and keep the old texts. It is queued because Qt passes the language change on to
    // the child widgets after this handler returns, and the page should not be replaced in the
    // middle of that.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PurchaseNewScreen::build, Qt::QueuedConnection);
}

// Only the lines are reset here. Whether any product was chosen has to be read before the reset,
// since afterwards the old products are gone; a form without products changes store with no
// message.
void PurchaseNewScreen::followStore()
{
    // The lines name the old store's products and cannot be bought into this one.
    const bool hadLines = !_provider->takenProductIds().isEmpty();
    _provider->resetLines();
    if (hadLines)
        AppToast::info(this, _app.translator->tr(QStringLiteral("purchases.storeChangedLines")));
}

// Works through the barcode, then the single product, then the list, each step waiting for the one
// before. An unknown barcode can open the link sheet, and in that case the products follow once it
// is closed.
QCoro::Task<> PurchaseNewScreen::applyPrefill(PurchasePrefill prefill)
{
    QPointer self(this);
    if (prefill.addBarcode && !prefill.addBarcode->isEmpty()) {
        co_await handleBarcode(*prefill.addBarcode);
        if (!self)
            co_return;
    }
    // Translated once for both later uses. The line comes after the check on self, because _app is
    // a member and must not be read through a destroyed screen.
    const QString notFound = _app.translator->tr(QStringLiteral("purchases.productNotFound"));
    if (prefill.productId && !prefill.productId->isEmpty()) {
        const std::optional<Product> product =
            co_await _app.cachedProducts->resolveId(*prefill.productId);
        if (!self)
            co_return;
        if (product)
            _provider->applyProduct(*product, QStringLiteral("1"));
        else
            AppToast::error(this, notFound);
    }
    if (prefill.productIds.isEmpty())
        co_return;
    // The lookups are all started before the first is awaited, since a QCoro task begins running
    // when it is called. They are then awaited in list order, so the lines are added in the order
    // of productIds whichever lookup finishes first.
    std::vector<QCoro::Task<std::optional<Product>>> lookups;
    for (const QString &id : std::as_const(prefill.productIds))
        lookups.push_back(_app.cachedProducts->resolveId(id));
    QList<std::optional<Product>> found;
    for (QCoro::Task<std::optional<Product>> &lookup : lookups)
        found.append(co_await lookup);
    // One check after the loop is enough, because the loop touches only the coroutine's own
    // lookups and found, not the screen.
    if (!self)
        co_return;
    // However many products are missing, the user gets one toast. With three ids of which the
    // second is unknown, the first and third are applied and a single message follows.
    bool missing = false;
    for (const std::optional<Product> &product : std::as_const(found)) {
        if (product)
            _provider->applyProduct(*product);
        missing = missing || !product;
    }
    if (missing)
        AppToast::error(this, notFound);
}

// Sums up, as one string, what decides which widgets the page has and what they were built with.
// Quantities, prices, paid amount, invoice number, phone and notes are left out on purpose, so
// typing in them does not rebuild the page. Whatever a builder reads only at build time has to be
// added here, or the page will go on showing the old value.
QString PurchaseNewScreen::shape() const
{
    const std::optional<Supplier> matched = _provider->matchedSupplier();
    QStringList parts{
        _provider->vendorName(),
        matched ? matched->id : QString(),
        _provider->paymentStatus(),
        _provider->isNewSupplier() ? QStringLiteral("new") : QString(),
        _provider->duplicate() ? _provider->duplicate()->id : QString(),
        _provider->saving() ? QStringLiteral("saving") : QString(),
        QString::number(_provider->vendorNames().size() + _provider->suppliers().size()),
        _provider->purchaseDate(),
        isNarrow() ? QStringLiteral("narrow") : QString(),
        isWide() ? QStringLiteral("wide") : QString(),
        isLarge() ? QStringLiteral("large") : QString()};
    // Each line adds three parts. A line with serial 4, product "p7" and its stock switch on ends
    // the string with "4|p7|1"; switching it off turns the last part into 0 and so triggers a
    // rebuild.
    for (const PurchaseFormLine &line : _provider->lines())
        parts << QString::number(line.serial) << line.productId
              << QString::number(line.updateStock);
    return parts.join(u'|');
}

// Runs on each changed signal of the provider. Keeping the widgets when the shape is the same
// leaves focus, cursor and scroll position untouched while the user types.
void PurchaseNewScreen::refresh()
{
    if (shape() != _builtShape)
        build();
    else
        updateFigures();
}

// Replaces the whole page with one made from the provider's present values, then restores the
// focus, the cursor of a line edit and the scroll position. These have to be read first, because
// hiding the old page takes the focus away from its fields.
void PurchaseNewScreen::build()
{
    // Typing goes on in the field that had the keyboard, wherever the page is rebuilt.
    const QWidget *focused = QApplication::focusWidget();
    // Focus outside this screen gives an empty name, and then nothing is focused at the end, so a
    // rebuild in the background does not steal the keyboard.
    const QString focusName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    const auto *focusedEdit = qobject_cast<const QLineEdit *>(focused);
    const int cursor = focusedEdit ? focusedEdit->cursorPosition() : -1;
    int scrolled = 0;
    if (auto *oldScroll = qobject_cast<QScrollArea *>(_content))
        scrolled = oldScroll->verticalScrollBar()->value();
    // A field may be telling of its edit right now: the old page goes once that is done.
    if (_content) {
        // The old widgets live on until the event loop deletes them. Their names are cleared so
        // that a search by object name finds the new widget and not its hidden predecessor.
        _content->hide();
        _content->setObjectName(QString());
        _content->deleteLater();
        for (QWidget *child : _content->findChildren<QWidget *>())
            child->setObjectName(QString());
    }
    // Recorded together with the build, so that the next refresh() compares with the state this
    // page shows.
    _builtShape = shape();
    const Translator &translator = *_app.translator;

    // Both margins are added to the maximum width so that the content itself keeps 1280: a wide
    // window gives 1280 + 48 = 1328, others 1280 + 32 = 1312.
    const int margin = isWide() ? 24 : 16;
    const auto [scroll, page, column] =
        makeCentredPage({.maxWidth = 1280 + 2 * margin,
                         .margins = QMargins(margin, margin, margin, margin),
                         .spacing = 24,
                         .fitsViewport = true});
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("purchases.add"));
    header.backTo = QStringLiteral("/purchases");
    // Back goes through leave(), which asks before unsaved input is given up.
    header.onBack = [this] { leave(); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), header));
    if (isLarge()) {
        // The lines and what they cost side by side, the totals beside the lines.
        auto *columns = new QHBoxLayout;
        columns->setSpacing(24);
        auto *left = new QVBoxLayout;
        left->setSpacing(24);
        left->addWidget(vendorCard());
        left->addWidget(linesCard());
        left->addStretch(1);
        // The stretch factors 8 and 4 give the left column two thirds of the free width and the
        // totals one third. The stretch item below the cards keeps them at the top when the other
        // column is taller.
        columns->addLayout(left, 8);
        auto *right = new QVBoxLayout;
        right->addWidget(totalsCard());
        right->addStretch(1);
        columns->addLayout(right, 4);
        column->addLayout(columns);
    } else {
        column->addWidget(vendorCard());
        column->addWidget(linesCard());
        column->addWidget(totalsCard());
    }
    column->addStretch();
    // _content must point at the new page before updateFigures() runs, as that method searches
    // inside it. The call is not optional: the card builders leave totals, previews and the save
    // button's enabled state for it to fill in.
    _content = scroll;
    layout()->addWidget(_content);
    updateFigures();
    scroll->verticalScrollBar()->setValue(scrolled);
    if (!focusName.isEmpty()) {
        // Names such as "lineCost_4" stay the same across builds because they use the serial. If
        // the field no longer exists, for instance because its line was removed, the focus is
        // simply not restored.
        if (QWidget *again = page->findChild<QWidget *>(focusName)) {
            again->setFocus();
            if (auto *edit = qobject_cast<QLineEdit *>(again); edit && cursor >= 0)
                edit->setCursorPosition(cursor);
        }
    }
}

// The supplier field receives a snapshot of the provider's values and is never updated in place.
// The supplier name is part of shape(), so each change to it rebuilds this card, and the hint and
// the duplicate warning come and go the same way.
QWidget *PurchaseNewScreen::vendorCard()
{
    const Translator &translator = *_app.translator;
    QFrame *frame = purchaseFormCard(
        AppIcons::storefront, translator.tr(QStringLiteral("purchases.vendorSection")), padding());
    frame->setObjectName(QStringLiteral("purchaseVendorCard"));
    QVBoxLayout *column = cardColumn(frame);
    column->addSpacing(24);
    column->addWidget(purchaseFieldLabel(translator.tr(QStringLiteral("purchases.vendor"))));
    column->addSpacing(6);
    SupplierField::Inputs inputs{.vendorName = _provider->vendorName(),
                                 .suppliers = _provider->suppliers(),
                                 .vendorNames = _provider->vendorNames(),
                                 .matched = _provider->matchedSupplier()};
    // The QPointer covers teardown: provider and page are both children of the screen, which
    // deletes them one after another, so a late callback must not rely on the provider still being
    // there.
    auto *supplier = new SupplierField(translator, *_app.format, _router, std::move(inputs),
                                       [provider = QPointer(_provider)](const QString &name) {
                                           if (provider)
                                               provider->setVendorName(name);
                                       });
    column->addWidget(supplier);
    if (_provider->isNewSupplier()) {
        column->addSpacing(8);
        column->addWidget(supplierHint());
    }
    column->addSpacing(24);
    column->addLayout(invoiceAndDate());
    if (QWidget *warning = duplicateWarning()) {
        column->addSpacing(16);
        column->addWidget(warning);
    }
    return frame;
}

// Shown only for a supplier the provider regards as new. The phone number goes straight to the
// provider and is no part of shape(), so typing it leaves the page standing.
QWidget *PurchaseNewScreen::supplierHint()
{
    const Translator &translator = *_app.translator;
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("purchaseNewSupplier"));
    box->setProperty("newSupplierHint", true);
    auto *hint = new QVBoxLayout(box);
    hint->setContentsMargins(12, 10, 12, 10);
    hint->setSpacing(8);
    auto *noticeRow = new QHBoxLayout;
    noticeRow->setSpacing(8);
    noticeRow->addWidget(new IconView(AppIcons::info, 18, QColor(AppColors::primary)), 0,
                         Qt::AlignTop);
    auto *notice = new QLabel(translator.tr(QStringLiteral("purchases.newSupplier")));
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    noticeRow->addWidget(notice, 1);
    hint->addLayout(noticeRow);
    QLineEdit *phone = textField(QStringLiteral("purchaseVendorPhone"), _provider->vendorPhone());
    phone->setMaxLength(30);
    QString phoneHint = translator.tr(QStringLiteral("purchases.supplierPhone"));
    const std::optional<UserInfo> &user = _app.auth->user();
    // Without a signed-in user there is no country to look up. The example number is added to the
    // placeholder only if a market is found and has one; otherwise the plain label is used.
    const Market *market = findMarket(user ? user->organizationCountry : std::nullopt);
    if (market && !market->phoneExample.isEmpty())
        phoneHint += QStringLiteral(" · ") + market->phoneExample;
    phone->setPlaceholderText(phoneHint);
    // This guides on-screen keyboards only; characters typed on a hardware keyboard are not
    // filtered by it.
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    connect(phone, &QLineEdit::textChanged, _provider, &PurchaseNewProvider::setVendorPhone);
    hint->addWidget(phone);
    return box;
}

// Returns a layout without a parent, which the caller's addLayout() takes over. Stacked, the
// invoice label and field take rows 0 and 1, row 2 is a gap of 24, and the date takes rows 3 and
// 4. Side by side, the date takes rows 0 and 1 of the second column.
QGridLayout *PurchaseNewScreen::invoiceAndDate()
{
    const Translator &translator = *_app.translator;
    // Side by side from the medium width; stacked below it.
    const bool stacked = isNarrow();
    auto *row = new QGridLayout;
    row->setHorizontalSpacing(24);
    row->setVerticalSpacing(6);
    row->addWidget(purchaseFieldLabel(translator.tr(QStringLiteral("purchases.invoiceNumber"))), 0,
                   0);
    QLineEdit *invoice = textField(QStringLiteral("purchaseInvoice"), _provider->invoiceNumber());
    invoice->setFixedHeight(56);
    invoice->setPlaceholderText(translator.tr(QStringLiteral("purchases.invoicePlaceholder")));
    connect(invoice, &QLineEdit::textChanged, _provider, &PurchaseNewProvider::setInvoiceNumber);
    row->addWidget(invoice, 1, 0);
    if (stacked)
        row->setRowMinimumHeight(2, 24);
    const int dateRow = stacked ? 3 : 0;
    const int dateColumn = stacked ? 0 : 1;
    row->addWidget(purchaseFieldLabel(translator.tr(QStringLiteral("purchases.purchaseDate"))),
                   dateRow, dateColumn);
    // The label is written only here. A newly picked date shows up because purchaseDate() is part
    // of shape() and causes a rebuild.
    auto *dateButton =
        new QPushButton(purchaseDateLabel(_provider->purchaseDate(), _app.format->language));
    dateButton->setObjectName(QStringLiteral("purchaseDate"));
    dateButton->setProperty("variant", QStringLiteral("dateChip"));
    dateButton->setIcon(IconView::toIcon(AppIcons::calendarToday, 18, QColor(AppColors::muted)));
    dateButton->setFixedHeight(56);
    dateButton->setCursor(Qt::PointingHandCursor);
    connect(dateButton, &QPushButton::clicked, this, [this] { pickDate(); });
    row->addWidget(dateButton, dateRow + 1, dateColumn);
    row->setColumnStretch(0, 1);
    if (!stacked)
        row->setColumnStretch(1, 1);
    return row;
}

// Returns null when there is no duplicate, and vendorCard() then leaves out the spacing as well.
QWidget *PurchaseNewScreen::duplicateWarning()
{
    const std::optional<DuplicateInvoice> duplicate = _provider->duplicate();
    if (!duplicate)
        return nullptr;
    const Translator &translator = *_app.translator;
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("purchaseDuplicateBox"));
    box->setProperty("duplicateInvoice", true);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconView(AppIcons::warningAmber, 20, QColor(AppColors::warning)), 0,
                   Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // A timestamp that cannot be parsed is shown as it was received, so the warning never loses
    // its date text. Likewise the typed invoice number stands in when the duplicate carries none.
    const std::optional<Instant> at = parseShopTimestamp(duplicate->purchaseDate);
    auto *warning = new QLabel(translator.trParams(
        QStringLiteral("purchases.duplicateInvoice"),
        {{QStringLiteral("invoice"),
          duplicate->invoiceNumber.value_or(_provider->invoiceNumber().trimmed())},
         {QStringLiteral("date"),
          at ? formatShopDateOnly(*at, _app.format->language) : duplicate->purchaseDate},
         {QStringLiteral("amount"), formatTotal(duplicate->totalAmount, *_app.format)}}));
    warning->setObjectName(QStringLiteral("purchaseDuplicate"));
    warning->setTextFormat(Qt::PlainText);
    warning->setWordWrap(true);
    texts->addWidget(warning);
    auto *open = new QPushButton(translator.tr(QStringLiteral("purchases.openExisting")));
    open->setObjectName(QStringLiteral("purchaseOpenExisting"));
    open->setProperty("variant", QStringLiteral("underlinedLink"));
    open->setCursor(Qt::PointingHandCursor);
    // The target is copied into the handler, as the duplicate is a local. _leaving stays false on
    // this path, so unsaved input still counts as dirty when the router is asked to move.
    const QString target = QStringLiteral("/purchases/") + duplicate->id;
    connect(open, &QPushButton::clicked, this, [this, target] { _router.go(target); });
    texts->addWidget(open, 0, Qt::AlignLeading);
    row->addLayout(texts, 1);
    return box;
}

QWidget *PurchaseNewScreen::linesCard()
{
    const Translator &translator = *_app.translator;
    // The heading is rich text in order to colour the count, so the translated title and the
    // number are both escaped before they are joined with the markup.
    auto *heading =
        new QLabel(translator.tr(QStringLiteral("purchases.items")).toHtmlEscaped() +
                   QStringLiteral(" <span style=\"color:%1\">(%2)</span>")
                       .arg(QColor(AppColors::muted).name(),
                            formatNumber(_provider->lines().size(), *_app.format).toHtmlEscaped()));
    heading->setObjectName(QStringLiteral("purchaseItemsHeading"));
    heading->setTextFormat(Qt::RichText);
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    QList<QWidget *> actions;
    // Narrow windows scan with the camera: its toggle stands by the add button.
    if (isNarrow())
        actions << scannerToggle();
    auto *add = new QPushButton(translator.tr(QStringLiteral("purchases.addItem")).toUpper());
    add->setObjectName(QStringLiteral("purchaseAddItem"));
    add->setIcon(IconView::toIcon(AppIcons::add, 18, QColor(AppColors::onPrimary)));
    add->setFixedHeight(40);
    add->setProperty("variant", QStringLiteral("compact"));
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QPushButton::clicked, this, [this] { addProduct(); });
    actions << add;
    QFrame *frame = purchaseFormCard(AppIcons::inventory2, heading, padding(), actions);
    QVBoxLayout *column = cardColumn(frame);
    column->addSpacing(24);
    const int count = int(_provider->lines().size());
    for (int index = 0; index < count; ++index) {
        if (index > 0)
            column->addSpacing(20);
        // Numbers run downwards: with three lines the top card shows 3 and the bottom one 1. The
        // serial is passed instead of the index because positions shift when lines are added or
        // removed, while the widget names and handlers need something that stays.
        column->addWidget(lineCard(_provider->lines().at(index).serial, count - index));
    }
    return frame;
}

// Has two forms, chosen by whether the trimmed product name is empty: name and stock with a swap
// icon, or a prompt with a search icon. Both open the picker through pickFor().
QWidget *PurchaseNewScreen::lineHeader(const PurchaseFormLine &line, int number)
{
    const Translator &translator = *_app.translator;
    const QString suffix = QString::number(line.serial);
    const bool named = !line.productName.trimmed().isEmpty();
    auto *header = new QFrame;
    header->setProperty("lineHeader", true);
    header->setProperty("named", named);
    header->setMinimumHeight(56);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    // Everything but the remove button picks the line's product.
    auto *pickArea = new QWidget;
    auto *pickRow = new QHBoxLayout(pickArea);
    pickRow->setContentsMargins(0, 0, 0, 0);
    pickRow->setSpacing(12);
    pickRow->addWidget(itemNumberBadge(formatNumber(number, *_app.format)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (named) {
        auto *name = new ElidedLabel(line.productName);
        name->setObjectName(QStringLiteral("lineName_") + suffix);
        name->setProperty("textStyle", QStringLiteral("titleSmall"));
        texts->addWidget(name);
        auto *stock =
            new QLabel(translator.tr(QStringLiteral("product.stock")) + QStringLiteral(": ") +
                       formatNumber(line.currentStock, *_app.format));
        stock->setTextFormat(Qt::PlainText);
        stock->setProperty("muted", true);
        texts->addWidget(stock);
    } else {
        auto *pickHint = new QLabel(translator.tr(QStringLiteral("purchases.pickProduct")));
        pickHint->setTextFormat(Qt::PlainText);
        pickHint->setProperty("tone", QStringLiteral("primary"));
        texts->addWidget(pickHint);
    }
    pickRow->addLayout(texts, 1);
    pickRow->addWidget(new IconView(named ? AppIcons::swapVert : AppIcons::search, 20,
                                    QColor(named ? AppColors::muted : AppColors::primary)));
    // The handlers keep the serial, not the line reference, because the provider's list may change
    // before the button is pressed.
    const int serial = line.serial;
    auto *pick = new BounceTap(pickArea, [this, serial] { pickFor(serial); });
    pick->setObjectName(QStringLiteral("lineProduct_") + suffix);
    pick->setCursor(Qt::PointingHandCursor);
    row->addWidget(pick, 1);
    // The only remaining line gets no remove button, so the user cannot empty the list from here.
    if (_provider->lines().size() > 1) {
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("lineRemove_") + suffix);
        remove->setProperty("lineRemove", true);
        remove->setFixedSize(28, 28);
        remove->setIcon(IconView::toIcon(AppIcons::close, 16, QColor(AppColors::rose500)));
        remove->setAccessibleName(translator.tr(QStringLiteral("common.close")));
        remove->setToolTip(remove->accessibleName());
        remove->setCursor(Qt::PointingHandCursor);
        connect(remove, &QToolButton::clicked, this,
                [this, serial] { _provider->removeLine(serial); });
        row->addWidget(remove);
    }
    return header;
}

// The serial must belong to one of the provider's lines, since the result of the search is used
// without a null check. linesCard() meets this by passing serials it has just read from that list.
QWidget *PurchaseNewScreen::lineCard(int serial, int number)
{
    const Translator &translator = *_app.translator;
    const QString suffix = QString::number(serial);
    const PurchaseFormLine *found = nullptr;
    for (const PurchaseFormLine &each : _provider->lines()) {
        if (each.serial == serial)
            found = &each;
    }
    const PurchaseFormLine &line = *found;
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("purchaseLine_") + suffix);
    box->setProperty("purchaseLine", true);
    auto *card = new QVBoxLayout(box);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    card->addWidget(lineHeader(line, number));
    // Until a product is chosen the card is only its header. updateFigures() therefore has to cope
    // with lines that have no fields, chips or totals.
    if (line.productId.isEmpty())
        return box;
    auto *body = new QVBoxLayout;
    const int inset = isNarrow() ? 16 : 20;
    body->setContentsMargins(inset, inset, inset, inset);
    body->setSpacing(0);
    card->addLayout(body);
    PurchaseNewProvider *provider = _provider;
    // Builds one labelled number field and ties it to a provider setter given as a member pointer.
    // The helper captures suffix by reference, which is fine because it runs only inside this
    // method; the connected handler outlives it and so copies provider, serial and setter. The
    // text is set before connecting, so the initial value is not sent back as an edit.
    const auto field = [this, &translator, &suffix, provider, serial](
                           const char *name, const char *label, int decimals, const QString &text,
                           void (PurchaseNewProvider::*set)(int, const QString &)) {
        auto *holder = new QWidget;
        auto *stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        stack->addWidget(purchaseFieldLabel(translator.tr(QString::fromLatin1(label))));
        auto *edit = new DecimalField(decimals);
        edit->setObjectName(QString::fromLatin1(name) + suffix);
        edit->setFixedHeight(48);
        edit->setText(text);
        connect(edit, &QLineEdit::textChanged, this,
                [provider, serial, set](const QString &typed) { (provider->*set)(serial, typed); });
        stack->addWidget(edit);
        return holder;
    };
    body->addWidget(field("lineQuantity_", "purchases.quantity", 3, line.quantityText,
                          &PurchaseNewProvider::setQuantityText));
    body->addSpacing(12);
    auto *prices = new QHBoxLayout;
    prices->setSpacing(12);
    prices->addWidget(field("lineCost_", "purchases.unitCost", 2, line.unitCostText,
                            &PurchaseNewProvider::setUnitCostText),
                      1);
    prices->addWidget(field("lineSelling_", "product.sellingPrice", 2, line.sellingPriceText,
                            &PurchaseNewProvider::setSellingPriceText),
                      1);
    body->addLayout(prices);
    // The chips and the total row are added whether or not they are needed yet. updateFigures()
    // shows or hides them as the user types, without a rebuild.
    body->addWidget(wasChips(line));
    body->addWidget(lineTotalRow(suffix));
    body->addSpacing(16);
    body->addWidget(updateStockRow(line));
    return box;
}

// The amount label is left empty here, and the names with the suffix are what updateFigures()
// looks for to fill the label and show or hide the whole row, rule included.
QWidget *PurchaseNewScreen::lineTotalRow(const QString &suffix)
{
    // Under a rule: the line's total, shown once it is above zero.
    auto *totalRow = new QWidget;
    totalRow->setObjectName(QStringLiteral("lineTotalRow_") + suffix);
    auto *totalColumn = new QVBoxLayout(totalRow);
    totalColumn->setContentsMargins(0, 16, 0, 0);
    totalColumn->setSpacing(12);
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    totalColumn->addWidget(rule);
    auto *totalLine = new QHBoxLayout;
    totalLine->addWidget(
        purchaseFieldLabel(_app.translator->tr(QStringLiteral("purchases.lineTotal"))));
    totalLine->addStretch(1);
    auto *total = new QLabel;
    total->setObjectName(QStringLiteral("lineTotal_") + suffix);
    total->setProperty("tone", QStringLiteral("primary"));
    totalLine->addWidget(total);
    totalColumn->addLayout(totalLine);
    return totalRow;
}

// Switching the box changes shape(), so the page is rebuilt, and that is how the preview label
// appears or disappears and how the "on" styling follows. The check mark is set before the signal
// is connected, so building does not count as a toggle.
QWidget *PurchaseNewScreen::updateStockRow(const PurchaseFormLine &line)
{
    const QString suffix = QString::number(line.serial);
    auto *box = new QFrame;
    box->setProperty("updateStockBox", true);
    box->setProperty("on", line.updateStock);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(10);
    auto *stock = new QCheckBox(_app.translator->tr(QStringLiteral("inventory.updateStock")));
    stock->setObjectName(QStringLiteral("lineUpdateStock_") + suffix);
    stock->setChecked(line.updateStock);
    const int serial = line.serial;
    connect(stock, &QCheckBox::toggled, this,
            [this, serial](bool on) { _provider->setUpdateStock(serial, on); });
    column->addWidget(stock);
    // The label starts empty; updateFigures() writes the stock before and after the purchase into
    // it.
    if (line.updateStock) {
        auto *preview = new QLabel;
        preview->setObjectName(QStringLiteral("lineStockPreview_") + suffix);
        preview->setTextFormat(Qt::RichText);
        preview->setWordWrap(true);
        preview->setProperty("muted", true);
        column->addWidget(preview);
    }
    return box;
}

// The payment status decides the fields: PARTIAL shows paid amount and method, PAID only the
// method, UNPAID neither. As the status is part of shape(), choosing another one rebuilds the card
// with the right set.
QWidget *PurchaseNewScreen::totalsCard()
{
    const Translator &translator = *_app.translator;
    QFrame *frame = purchaseFormCard(
        AppIcons::payments, translator.tr(QStringLiteral("purchases.paymentSection")), padding());
    frame->setObjectName(QStringLiteral("purchaseTotals"));
    QVBoxLayout *column = cardColumn(frame);
    column->addSpacing(24);
    column->addWidget(purchaseFieldLabel(translator.tr(QStringLiteral("purchases.grandTotal"))));
    column->addSpacing(4);
    // A long figure is drawn smaller, never wrapped.
    auto *total = new FittedLabel;
    total->setObjectName(QStringLiteral("purchaseGrandTotal"));
    total->setProperty("textStyle", QStringLiteral("headlineMedium"));
    column->addWidget(total);
    column->addSpacing(16);
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    column->addSpacing(24);
    column->addWidget(purchaseFieldLabel(translator.tr(QStringLiteral("purchases.paymentStatus"))));
    column->addSpacing(6);
    column->addWidget(statusButtons());
    if (_provider->paymentStatus() == u"PARTIAL") {
        column->addSpacing(16);
        column->addWidget(
            purchaseFieldLabel(translator.tr(QStringLiteral("purchases.paidAmount"))));
        column->addSpacing(6);
        auto *paid = new DecimalField(2);
        paid->setObjectName(QStringLiteral("purchasePaidAmount"));
        paid->setFixedHeight(56);
        paid->setText(_provider->paidAmountText());
        paid->setPlaceholderText(translator.tr(QStringLiteral("purchases.partialPlaceholder")));
        connect(paid, &QLineEdit::textChanged, _provider, &PurchaseNewProvider::setPaidAmountText);
        column->addWidget(paid);
    }
    if (_provider->paymentStatus() != u"UNPAID") {
        column->addSpacing(16);
        column->addWidget(
            purchaseFieldLabel(translator.tr(QStringLiteral("expenses.paymentMethod"))));
        column->addSpacing(6);
        auto *grid = new PaymentMethodGrid(translator, purchaseTenderCodes(_app));
        grid->setSelected(_provider->paymentMethod());
        connect(grid, &PaymentMethodGrid::chosen, _provider,
                &PurchaseNewProvider::setPaymentMethod);
        column->addWidget(grid);
    }
    column->addSpacing(24);
    column->addWidget(
        purchaseFieldLabel(translator.tr(QStringLiteral("expenses.notes")) + QStringLiteral(" (") +
                           translator.tr(QStringLiteral("expenses.optional")) + u')'));
    column->addSpacing(6);
    auto *notes = new QPlainTextEdit(_provider->notes());
    notes->setObjectName(QStringLiteral("purchaseNotes"));
    notes->setPlaceholderText(translator.tr(QStringLiteral("purchases.notesPlaceholder")));
    // Tab moves on to the next field instead of putting a tab character into the notes.
    notes->setTabChangesFocus(true);
    // The height runs from three to five text lines plus 16: with a line spacing of 18 that is 70
    // to 106 pixels.
    const int line = notes->fontMetrics().lineSpacing();
    notes->setMinimumHeight(3 * line + 16);
    notes->setMaximumHeight(5 * line + 16);
    // Capturing the editor is fine because it is the sender and so exists whenever the handler
    // runs. The handler reads the text itself, as this signal carries none.
    connect(notes, &QPlainTextEdit::textChanged, _provider,
            [provider = _provider, notes] { provider->setNotes(notes->toPlainText()); });
    column->addWidget(notes);
    column->addSpacing(24);
    auto *save = new QPushButton;
    save->setObjectName(QStringLiteral("purchaseSave"));
    save->setFixedHeight(56);
    save->setCursor(Qt::PointingHandCursor);
    // The saving state is part of shape(), so the swap between text and ring comes with a rebuild
    // when a save starts or ends. Whether the button is enabled is decided in updateFigures().
    if (_provider->saving()) {
        save->setIcon(ProgressRing::toIcon(22, 2.5, QColor(AppColors::onPrimary)));
    } else {
        save->setText(translator.tr(QStringLiteral("purchases.save")));
        save->setIcon(IconView::toIcon(AppIcons::checkCircle, 20, QColor(AppColors::onPrimary)));
    }
    // The local button hides the method of the same name, so this-> is needed to call it.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    column->addWidget(save);
    // The hint stands in English in every language.
    auto *hint = new QLabel(QStringLiteral("Add items to save purchase"));
    hint->setObjectName(QStringLiteral("purchaseNoItemsHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setProperty("muted", true);
    hint->setContentsMargins(0, 12, 0, 0);
    column->addWidget(hint);
    return frame;
}

// The codes serve both as the value given to the provider and as the end of the translation key.
// The buttons form no exclusive group: when another status is chosen, the rebuild sets every check
// mark again from the provider.
QWidget *PurchaseNewScreen::statusButtons()
{
    // Stacked in the narrow totals column of a large window; side by side, taller for a
    // finger, below it.
    const bool stacked = isLarge();
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("purchaseStatusButtons"));
    QBoxLayout *buttons = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(holder))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(holder));
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    for (const char *status : {"PAID", "PARTIAL", "UNPAID"}) {
        const QString code = QString::fromLatin1(status);
        auto *button = new QPushButton(
            _app.translator->tr(QStringLiteral("purchases.status.") + code).toUpper());
        button->setObjectName(QStringLiteral("payStatus_") + code);
        button->setProperty("purchaseStatusButton", true);
        button->setProperty("status", code);
        button->setCheckable(true);
        button->setChecked(_provider->paymentStatus() == code);
        button->setFixedHeight(stacked ? 48 : 56);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, code, button] {
            // The chosen status stays chosen when tapped again.
            button->setChecked(true);
            _provider->setPaymentStatus(code);
        });
        buttons->addWidget(button, 1);
    }
    return holder;
}

// Makes a chip each for the previous cost and selling price, both present from the start.
// updateFigures() decides which of them shows, so a chip can appear while a price is being typed
// without the field being replaced.
QWidget *PurchaseNewScreen::wasChips(const PurchaseFormLine &line)
{
    const QString suffix = QString::number(line.serial);
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("lineWas_") + suffix);
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 16, 0, 0);
    row->setSpacing(8);
    const QString was = _app.translator->tr(QStringLiteral("purchases.was"));
    const auto chip = [&](const char *name, const QString &label, double value) {
        auto *box = new QFrame;
        box->setObjectName(QString::fromLatin1(name) + suffix);
        box->setProperty("wasChip", true);
        auto *inside = new QHBoxLayout(box);
        inside->setContentsMargins(10, 4, 4, 4);
        inside->setSpacing(6);
        auto *caption = new QLabel(label + u' ' + was + u':');
        caption->setProperty("wasChipLabel", true);
        inside->addWidget(caption);
        auto *amount = new QLabel(formatMoney(value, *_app.format));
        amount->setProperty("wasChipValue", true);
        inside->addWidget(amount);
        row->addWidget(box);
    };
    // The words stand in English in every language, as the shop's own shorthand.
    chip("lineWasCost_", QStringLiteral("Cost"), line.currentCostPrice);
    chip("lineWasSelling_", QStringLiteral("Selling"), line.currentSellingPrice);
    row->addStretch(1);
    return chips;
}

// Brings the computed texts and visibility up to date without creating widgets. Each lookup may
// come back empty, since a line without a product has no body and the preview exists only while
// the stock switch is on; such parts are skipped.
void PurchaseNewScreen::updateFigures()
{
    if (!_content)
        return;
    const FormatContext &format = *_app.format;
    for (const PurchaseFormLine &line : _provider->lines()) {
        const QString suffix = QString::number(line.serial);
        // The scan page changes quantities too.
        if (auto *quantity =
                _content->findChild<QLineEdit *>(QStringLiteral("lineQuantity_") + suffix);
            quantity && quantity->text() != line.quantityText) {
            // The value comes from the provider, so the signal is blocked to keep it from being
            // sent back as an edit. The comparison above also matters: setText() would move the
            // cursor to the end while the user types in this very field.
            const QSignalBlocker quiet(quantity);
            quantity->setText(line.quantityText);
        }
        if (auto *chips = _content->findChild<QWidget *>(QStringLiteral("lineWas_") + suffix)) {
            // The row goes away completely when neither price differs, so its top margin leaves no
            // empty gap.
            chips->setVisible(line.costDiffers() || line.sellingDiffers());
            if (auto *cost = chips->findChild<QWidget *>(QStringLiteral("lineWasCost_") + suffix))
                cost->setVisible(line.costDiffers());
            if (auto *selling =
                    chips->findChild<QWidget *>(QStringLiteral("lineWasSelling_") + suffix))
                selling->setVisible(line.sellingDiffers());
        }
        if (auto *row = _content->findChild<QWidget *>(QStringLiteral("lineTotalRow_") + suffix))
            row->setVisible(line.lineTotal() > 0);
        if (auto *total = _content->findChild<QLabel *>(QStringLiteral("lineTotal_") + suffix))
            total->setText(formatMoney(line.lineTotal(), format));
        if (auto *preview =
                _content->findChild<QLabel *>(QStringLiteral("lineStockPreview_") + suffix)) {
            // With 12 in stock and a quantity of 3, the preview reads 12 before and 15 after. This
            // is only a display; nothing is written to the stock here.
            const double after = line.currentStock + toQuantity(parseDecimal(line.quantityText));
            const Translator &translator = *_app.translator;
            const QString now =
                translator.tr(QStringLiteral("purchases.stockNow")) + QStringLiteral(": ") +
                formatNumber(line.currentStock, format) + QStringLiteral("  →  ") +
                translator.tr(QStringLiteral("purchases.stockAfter")) + QStringLiteral(": ");
            preview->setText(now.toHtmlEscaped() +
                             QStringLiteral("<span style=\"color:%1\">%2</span>")
                                 .arg(QColor(AppColors::emerald600).name(),
                                      formatNumber(after, format).toHtmlEscaped()));
        }
    }
    // A total of zero or less disables saving and shows the hint. During a save with a positive
    // total the button is disabled too, but the hint stays hidden. save() repeats the test because
    // the keyboard action does not go through the button.
    const double grand = _provider->grandTotal();
    if (auto *total = _content->findChild<QLabel *>(QStringLiteral("purchaseGrandTotal")))
        total->setText(formatTotal(grand, format));
    if (auto *save = _content->findChild<QPushButton *>(QStringLiteral("purchaseSave")))
        save->setEnabled(!_provider->saving() && grand > 0);
    if (auto *hint = _content->findChild<QLabel *>(QStringLiteral("purchaseNoItemsHint")))
        hint->setVisible(grand <= 0);
}

// Gives the picker the matched supplier's products to feature, or nothing if no supplier matches
// or it has none. After the wait only locals are used: the supplier is a copy and the lookup holds
// the catalogue pointer instead of the screen, so no check on self is needed here.
QCoro::Task<std::optional<FeaturedProducts>> PurchaseNewScreen::supplierFeatured()
{
    const std::optional<Supplier> supplier = _provider->matchedSupplier();
    if (!supplier)
        co_return std::nullopt;
    CachedProducts *catalogue = _app.cachedProducts;
    const PurchaseNewProvider::ProductLookup lookup = [catalogue](QString id) {
        return catalogue->byId(std::move(id));
    };
    const QList<Product> products = co_await _provider->supplierProducts(lookup);
    if (products.isEmpty())
        co_return std::nullopt;
    co_return FeaturedProducts{supplier->name, products};
}

// Chooses the product for one existing line. The lines are read after the supplier lookup, because
// they may have changed during that wait; if the line is gone by then, current stays empty.
QCoro::Task<> PurchaseNewScreen::pickFor(int serial)
{
    QPointer self(this);
    std::optional<FeaturedProducts> featured = co_await supplierFeatured();
    if (!self)
        co_return;
    QString current;
    for (const PurchaseFormLine &line : _provider->lines()) {
        if (line.serial == serial)
            current = line.productId;
    }
    const QStringList taken = _provider->takenProductIds(serial);
    // Set only for the time the picker is up, so that wedge keys go to the picker. It is cleared
    // before the result is looked at, so a cancelled picker also lets scans through again.
    _pickerOpen = true;
    const std::optional<Product> product =
        co_await ProductPicker::pick(this, _app, std::move(featured), taken, current);
    if (!self)
        co_return;
    _pickerOpen = false;
    if (!product)
        co_return;
    // The provider can refuse the product, and the user is then told that it is already on the
    // list.
    if (!_provider->pickProduct(serial, *product))
        AppToast::error(this, _app.translator->tr(QStringLiteral("purchases.itemAlreadyAdded")));
}

// Lets the user choose several products at once. No result means the picker was dismissed. Each
// chosen product goes through applyProduct(), the same path a scanned one takes, whereas pickFor()
// changes one given line.
QCoro::Task<> PurchaseNewScreen::addProduct()
{
    QPointer self(this);
    std::optional<FeaturedProducts> featured = co_await supplierFeatured();
    if (!self)
        co_return;
    const QStringList taken = _provider->takenProductIds();
    _pickerOpen = true;
    const std::optional<QList<Product>> chosen =
        co_await ProductPicker::pickMany(this, _app, std::move(featured), taken);
    if (!self)
        co_return;
    _pickerOpen = false;
    if (!chosen)
        co_return;
    for (const Product &product : *chosen)
        _provider->applyProduct(product);
}

// Today is worked out in the purchase time zone from the app's clock, not from the device's own
// date, as the two can differ around midnight. If the stored date does not parse as ISO, the
// picker gets no initial date; cancelling leaves the stored date alone.
QCoro::Task<> PurchaseNewScreen::pickDate()
{
    QPointer self(this);
    const QDate today =
        QDate::fromString(shopDateKey(localNow(*_app.clock, purchaseTimeZone(_app))), Qt::ISODate);
    const QDate shown = QDate::fromString(_provider->purchaseDate(), Qt::ISODate);
    const std::optional<QDate> initial = shown.isValid() ? std::optional(shown) : std::nullopt;
    const std::optional<QDate> chosen =
        co_await showAppDatePicker(*_app.translator, *_app.clock, this, initial, today);
    if (self && chosen)
        _provider->setPurchaseDate(chosen->toString(Qt::ISODate));
}

QCoro::Task<> PurchaseNewScreen::save()
{
    // The keyboard's save asks nothing of an empty form or one already on its way.
    if (_provider->saving() || _provider->grandTotal() <= 0)
        co_return;
    QPointer self(this);
    // The provider answers with a message when something went wrong and with nothing on success.
    // After a problem the screen stays open with its input, and _leaving stays false so that the
    // form is still guarded.
    const std::optional<QString> problem = co_await _provider->save();
    if (!self)
        co_return;
    if (problem) {
        AppToast::error(this, *problem);
        co_return;
    }
    const Translator &translator = *_app.translator;
    // A purchase that was queued rather than sent gets its own wording, so the user knows it is
    // stored offline.
    AppToast::success(this, translator.tr(_provider->queued()
                                              ? QStringLiteral("purchases.createSavedOffline")
                                              : QStringLiteral("purchases.createSuccess")));
    setScannerOpen(false);
    _leaving = true;
    ReturnToNavigation::goBackOr(_router, QStringLiteral("/purchases"));
}

// Used by the header's back button. _leaving is set only after the user has agreed; set any
// earlier, a cancelled question would leave the open form without its guard. /purchases is the
// fallback when there is nowhere to go back to.
QCoro::Task<> PurchaseNewScreen::leave()
{
    QPointer self(this);
    const bool mayLeave = co_await confirmLeaveDirtyForm(this);
    if (!self || !mayLeave)
        co_return;
    setScannerOpen(false);
    _leaving = true;
    ReturnToNavigation::goBackOr(_router, QStringLiteral("/purchases"));
}

} // namespace corvanta
