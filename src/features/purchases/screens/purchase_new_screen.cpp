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
#include "core/widgets/date_pickers.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/scanner/scanner_portal.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "core/widgets/window_size.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/purchase_amounts.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/decimal_field.h"
#include "features/purchases/widgets/payment_method_grid.h"
#include "features/purchases/widgets/product_picker.h"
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
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace corvanta {

namespace {

QFrame *card(const QString &title)
{
    auto *frame = new QFrame;
    frame->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto *heading = new QLabel(title);
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(heading);
    return frame;
}

QLabel *fieldLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setProperty("authFieldLabel", true);
    return label;
}

// Codes this short are keys pressed by a person, not a scan.
constexpr int kShortestScan = 3;

QLineEdit *textField(const QString &objectName, const QString &text)
{
    auto *field = new QLineEdit(text);
    field->setObjectName(objectName);
    return field;
}

} // namespace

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
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(_provider, &PurchaseNewProvider::changed, this, &PurchaseNewScreen::refresh);
    new DirtyFormGuard(this, [this] { return !_leaving && _provider->isDirty(); });
    new PageActionBinding({{PageActionKind::save, [this] { save(); }}}, this);
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    _window = new WindowSize(this, [this](QSize) {
        if (shape() != _builtShape)
            build();
        refreshScanner();
    });
    new BackInterceptor(this, [this] {
        if (!_scannerOpen)
            return false;
        setScannerOpen(false);
        return true;
    });
    build();
    _scannerPortal = new ScannerPortal(app, this);
    _scanningOverlay = new ScanningOverlay(*app.translator, this);
    refreshScanner();
    startWedgeScanner();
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

bool PurchaseNewScreen::isNarrow() const
{
    return _window && _window->width() < Breakpoints::medium;
}

bool PurchaseNewScreen::isLarge() const
{
    return _window && _window->width() >= Breakpoints::large;
}

void PurchaseNewScreen::setScannerOpen(bool open)
{
    if (open == _scannerOpen)
        return;
    _scannerOpen = open;
    showScannerToggle();
    refreshScanner();
}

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
    if (auto *page = qobject_cast<PurchaseScanPage *>(_scannerPortal->page()))
        page->setPaused(paused);
}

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

void PurchaseNewScreen::onWedgeScan(const QString &code)
{
    // Trimmed but not lower-cased: the backend and a new product keep the code as printed.
    const QString trimmed = code.trimmed();
    if (trimmed.size() >= kShortestScan)
        handleBarcode(trimmed);
}

bool PurchaseNewScreen::shouldIgnoreWedgeKey() const
{
    return _linkSheetOpen || WedgeScannerMixin::shouldIgnoreWedgeKey();
}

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
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: scan"));
        if (self)
            AppToast::error(this, _app.translator->tr(QStringLiteral("common.error")));
    }
}

QCoro::Task<> PurchaseNewScreen::openLinkSheet(QString code)
{
    if (_linkSheetOpen)
        co_return;
    QPointer self(this);
    setScannerOpen(false);
    _linkSheetOpen = true;
    refreshScanner();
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
    _linkSheetOpen = false;
    refreshScanner();
}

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
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PurchaseNewScreen::build, Qt::QueuedConnection);
}

void PurchaseNewScreen::followStore()
{
    // The lines name the old store's products and cannot be bought into this one.
    const bool hadLines = !_provider->takenProductIds().isEmpty();
    _provider->resetLines();
    if (hadLines)
        AppToast::info(this, _app.translator->tr(QStringLiteral("purchases.storeChangedLines")));
}

QCoro::Task<> PurchaseNewScreen::applyPrefill(PurchasePrefill prefill)
{
    QPointer self(this);
    if (prefill.addBarcode && !prefill.addBarcode->isEmpty()) {
        co_await handleBarcode(*prefill.addBarcode);
        if (!self)
            co_return;
    }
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
    std::vector<QCoro::Task<std::optional<Product>>> lookups;
    for (const QString &id : std::as_const(prefill.productIds))
        lookups.push_back(_app.cachedProducts->resolveId(id));
    QList<std::optional<Product>> found;
    for (QCoro::Task<std::optional<Product>> &lookup : lookups)
        found.append(co_await lookup);
    if (!self)
        co_return;
    bool missing = false;
    for (const std::optional<Product> &product : std::as_const(found)) {
        if (product)
            _provider->applyProduct(*product);
        missing = missing || !product;
    }
    if (missing)
        AppToast::error(this, notFound);
}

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
        isLarge() ? QStringLiteral("large") : QString()};
    for (const PurchaseFormLine &line : _provider->lines())
        parts << QString::number(line.serial) << line.productId
              << QString::number(line.updateStock);
    return parts.join(u'|');
}

void PurchaseNewScreen::refresh()
{
    if (shape() != _builtShape)
        build();
    else
        updateFigures();
}

void PurchaseNewScreen::build()
{
    // Typing goes on in the field that had the keyboard, wherever the page is rebuilt.
    const QWidget *focused = QApplication::focusWidget();
    const QString focusName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    const auto *focusedEdit = qobject_cast<const QLineEdit *>(focused);
    const int cursor = focusedEdit ? focusedEdit->cursorPosition() : -1;
    int scrolled = 0;
    if (auto *oldScroll = qobject_cast<QScrollArea *>(_content))
        scrolled = oldScroll->verticalScrollBar()->value();
    // A field may be telling of its edit right now: the old page goes once that is done.
    if (_content) {
        _content->hide();
        _content->setObjectName(QString());
        _content->deleteLater();
        for (QWidget *child : _content->findChildren<QWidget *>())
            child->setObjectName(QString());
    }
    _builtShape = shape();
    const Translator &translator = *_app.translator;

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    page->setMaximumWidth(896 + 48);
    scroll->setWidget(page);
    scroll->setAlignment(Qt::AlignHCenter);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("purchases.newPurchase"));
    header.backTo = QStringLiteral("/purchases");
    header.onBack = [this] { leave(); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), header));
    column->addWidget(vendorCard());
    column->addWidget(linesCard());
    column->addWidget(paymentCard());

    auto *total = new QLabel;
    total->setObjectName(QStringLiteral("purchaseGrandTotal"));
    total->setProperty("textStyle", QStringLiteral("headlineSmall"));
    column->addWidget(total);
    auto *save = new QPushButton(translator.tr(QStringLiteral("purchases.save")));
    save->setObjectName(QStringLiteral("purchaseSave"));
    save->setMinimumHeight(56);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    column->addWidget(save);
    auto *hint = new QLabel(translator.tr(QStringLiteral("purchases.noItemsHint")));
    hint->setObjectName(QStringLiteral("purchaseNoItemsHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setProperty("muted", true);
    column->addWidget(hint);
    column->addStretch();
    _content = scroll;
    layout()->addWidget(_content);
    updateFigures();
    scroll->verticalScrollBar()->setValue(scrolled);
    if (!focusName.isEmpty()) {
        if (QWidget *again = page->findChild<QWidget *>(focusName)) {
            again->setFocus();
            if (auto *edit = qobject_cast<QLineEdit *>(again); edit && cursor >= 0)
                edit->setCursorPosition(cursor);
        }
    }
}

QWidget *PurchaseNewScreen::vendorCard()
{
    const Translator &translator = *_app.translator;
    QFrame *frame = card(translator.tr(QStringLiteral("purchases.vendorSection")));
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("purchases.vendor"))));
    SupplierField::Inputs inputs{.vendorName = _provider->vendorName(),
                                 .suppliers = _provider->suppliers(),
                                 .vendorNames = _provider->vendorNames(),
                                 .matched = _provider->matchedSupplier()};
    auto *supplier = new SupplierField(translator, *_app.format, _router, std::move(inputs),
                                       [provider = QPointer(_provider)](const QString &name) {
                                           if (provider)
                                               provider->setVendorName(name);
                                       });
    column->addWidget(supplier);
    if (_provider->isNewSupplier()) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("purchaseNewSupplier"));
        box->setProperty("newSupplierHint", true);
        auto *hint = new QVBoxLayout(box);
        hint->setContentsMargins(12, 10, 12, 10);
        auto *notice = new QLabel(translator.tr(QStringLiteral("purchases.newSupplier")));
        notice->setWordWrap(true);
        hint->addWidget(notice);
        QLineEdit *phone =
            textField(QStringLiteral("purchaseVendorPhone"), _provider->vendorPhone());
        phone->setMaxLength(30);
        QString phoneHint = translator.tr(QStringLiteral("purchases.supplierPhone"));
        const std::optional<UserInfo> &user = _app.auth->user();
        const Market *market = findMarket(user ? user->organizationCountry : std::nullopt);
        if (market && !market->phoneExample.isEmpty())
            phoneHint += QStringLiteral(" · ") + market->phoneExample;
        phone->setPlaceholderText(phoneHint);
        phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        connect(phone, &QLineEdit::textChanged, _provider, &PurchaseNewProvider::setVendorPhone);
        hint->addWidget(phone);
        column->addWidget(box);
    }
    auto *row = new QGridLayout;
    row->setHorizontalSpacing(24);
    row->addWidget(fieldLabel(translator.tr(QStringLiteral("purchases.invoiceNumber"))), 0, 0);
    row->addWidget(fieldLabel(translator.tr(QStringLiteral("purchases.purchaseDate"))), 0, 1);
    QLineEdit *invoice = textField(QStringLiteral("purchaseInvoice"), _provider->invoiceNumber());
    invoice->setPlaceholderText(translator.tr(QStringLiteral("purchases.invoicePlaceholder")));
    connect(invoice, &QLineEdit::textChanged, _provider, &PurchaseNewProvider::setInvoiceNumber);
    row->addWidget(invoice, 1, 0);
    const QDate date = QDate::fromString(_provider->purchaseDate(), Qt::ISODate);
    auto *dateButton = new QPushButton(
        date.isValid() ? QLocale(_app.format->language).toString(date, QStringLiteral("d MMM yyyy"))
                       : _provider->purchaseDate());
    dateButton->setObjectName(QStringLiteral("purchaseDate"));
    dateButton->setProperty("variant", QStringLiteral("outlined"));
    connect(dateButton, &QPushButton::clicked, this, [this] { pickDate(); });
    row->addWidget(dateButton, 1, 1);
    row->setColumnStretch(0, 1);
    row->setColumnStretch(1, 1);
    column->addLayout(row);
    if (const std::optional<DuplicateInvoice> duplicate = _provider->duplicate()) {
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
        column->addWidget(warning);
        auto *open = new QPushButton(translator.tr(QStringLiteral("purchases.openExisting")));
        open->setObjectName(QStringLiteral("purchaseOpenExisting"));
        open->setProperty("variant", QStringLiteral("text"));
        const QString target = QStringLiteral("/purchases/") + duplicate->id;
        connect(open, &QPushButton::clicked, this, [this, target] { _router.go(target); });
        column->addWidget(open, 0, Qt::AlignLeading);
    }
    return frame;
}

QWidget *PurchaseNewScreen::linesCard()
{
    const Translator &translator = *_app.translator;
    QFrame *frame =
        card(translator.tr(QStringLiteral("purchases.itemsSection")) + QStringLiteral(" (") +
             formatNumber(_provider->lines().size(), *_app.format) + u')');
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    if (isNarrow()) {
        // Narrow windows scan with the camera: its toggle stands by the card's title.
        auto *top = new QHBoxLayout;
        QLayoutItem *title = column->takeAt(0);
        top->addWidget(title->widget(), 1);
        delete title;
        top->addWidget(scannerToggle());
        column->insertLayout(0, top);
    }
    for (const PurchaseFormLine &line : _provider->lines())
        column->addWidget(lineCard(line.serial));
    auto *add = new QPushButton(translator.tr(QStringLiteral("purchases.addItem")));
    add->setObjectName(QStringLiteral("purchaseAddItem"));
    add->setProperty("variant", QStringLiteral("outlined"));
    connect(add, &QPushButton::clicked, this, [this] { addProduct(); });
    column->addWidget(add);
    return frame;
}

QWidget *PurchaseNewScreen::lineCard(int serial)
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
    box->setProperty("purchaseCard", true);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(12, 10, 12, 10);
    auto *product = new QPushButton(line.productId.isEmpty()
                                        ? translator.tr(QStringLiteral("purchases.pickProduct"))
                                        : line.productName);
    product->setObjectName(QStringLiteral("lineProduct_") + suffix);
    product->setProperty("variant", QStringLiteral("outlined"));
    connect(product, &QPushButton::clicked, this, [this, serial] { pickFor(serial); });
    grid->addWidget(product, 0, 0, 1, 3);
    if (_provider->lines().size() > 1) {
        auto *remove = new QPushButton(translator.tr(QStringLiteral("purchases.removeItem")));
        remove->setObjectName(QStringLiteral("lineRemove_") + suffix);
        remove->setProperty("variant", QStringLiteral("text"));
        connect(remove, &QPushButton::clicked, this,
                [this, serial] { _provider->removeLine(serial); });
        grid->addWidget(remove, 0, 3);
    }
    if (line.productId.isEmpty())
        return box;
    PurchaseNewProvider *provider = _provider;
    const auto field = [this, grid, &translator, &suffix, provider, serial](
                           const char *name, const char *label, int decimals, const QString &text,
                           int at, void (PurchaseNewProvider::*set)(int, const QString &)) {
        grid->addWidget(fieldLabel(translator.tr(QString::fromLatin1(label))), 1, at);
        auto *edit = new DecimalField(decimals);
        edit->setObjectName(QString::fromLatin1(name) + suffix);
        edit->setText(text);
        connect(edit, &QLineEdit::textChanged, this,
                [provider, serial, set](const QString &typed) { (provider->*set)(serial, typed); });
        grid->addWidget(edit, 2, at);
    };
    field("lineQuantity_", "purchases.quantity", 3, line.quantityText, 0,
          &PurchaseNewProvider::setQuantityText);
    field("lineCost_", "purchases.unitCost", 2, line.unitCostText, 1,
          &PurchaseNewProvider::setUnitCostText);
    field("lineSelling_", "purchases.sellingPrice", 2, line.sellingPriceText, 2,
          &PurchaseNewProvider::setSellingPriceText);
    grid->addWidget(wasChips(line), 3, 0, 1, 4);
    auto *stock = new QCheckBox(translator.tr(QStringLiteral("purchases.updateStock")));
    stock->setObjectName(QStringLiteral("lineUpdateStock_") + suffix);
    stock->setChecked(line.updateStock);
    connect(stock, &QCheckBox::toggled, this,
            [this, serial](bool on) { _provider->setUpdateStock(serial, on); });
    grid->addWidget(stock, 4, 0, 1, 2);
    if (line.updateStock) {
        auto *preview = new QLabel;
        preview->setObjectName(QStringLiteral("lineStockPreview_") + suffix);
        preview->setTextFormat(Qt::RichText);
        preview->setWordWrap(true);
        preview->setProperty("muted", true);
        grid->addWidget(preview, 5, 0, 1, 3);
    }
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
        fieldLabel(translator.tr(QStringLiteral("purchases.lineTotal")).toUpper()));
    totalLine->addStretch(1);
    auto *total = new QLabel;
    total->setObjectName(QStringLiteral("lineTotal_") + suffix);
    total->setProperty("tone", QStringLiteral("primary"));
    totalLine->addWidget(total);
    totalColumn->addLayout(totalLine);
    grid->addWidget(totalRow, 6, 0, 1, 4);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    return box;
}

QWidget *PurchaseNewScreen::paymentCard()
{
    const Translator &translator = *_app.translator;
    QFrame *frame = card(translator.tr(QStringLiteral("purchases.paymentSection")));
    auto *column = static_cast<QVBoxLayout *>(frame->layout());
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("purchases.paymentStatus"))));
    column->addWidget(statusButtons());
    if (_provider->paymentStatus() == u"PARTIAL") {
        column->addWidget(fieldLabel(translator.tr(QStringLiteral("purchases.paidAmount"))));
        auto *paid = new DecimalField(2);
        paid->setObjectName(QStringLiteral("purchasePaidAmount"));
        paid->setText(_provider->paidAmountText());
        paid->setPlaceholderText(translator.tr(QStringLiteral("purchases.partialPlaceholder")));
        connect(paid, &QLineEdit::textChanged, _provider, &PurchaseNewProvider::setPaidAmountText);
        column->addWidget(paid);
    }
    if (_provider->paymentStatus() != u"UNPAID") {
        column->addWidget(fieldLabel(translator.tr(QStringLiteral("expenses.paymentMethod"))));
        auto *grid = new PaymentMethodGrid(translator, BulkPaySheet::methodsFor(_app));
        grid->setSelected(_provider->paymentMethod());
        connect(grid, &PaymentMethodGrid::chosen, _provider,
                &PurchaseNewProvider::setPaymentMethod);
        column->addWidget(grid);
    }
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("expenses.notes")) +
                                 QStringLiteral(" (") +
                                 translator.tr(QStringLiteral("expenses.optional")) + u')'));
    QLineEdit *notes = textField(QStringLiteral("purchaseNotes"), _provider->notes());
    notes->setPlaceholderText(translator.tr(QStringLiteral("purchases.notesPlaceholder")));
    connect(notes, &QLineEdit::textChanged, _provider, &PurchaseNewProvider::setNotes);
    column->addWidget(notes);
    return frame;
}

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

QWidget *PurchaseNewScreen::wasChips(const PurchaseFormLine &line)
{
    const QString suffix = QString::number(line.serial);
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("lineWas_") + suffix);
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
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
            const QSignalBlocker quiet(quantity);
            quantity->setText(line.quantityText);
        }
        if (auto *chips = _content->findChild<QWidget *>(QStringLiteral("lineWas_") + suffix)) {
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
    const double grand = _provider->grandTotal();
    if (auto *total = _content->findChild<QLabel *>(QStringLiteral("purchaseGrandTotal")))
        total->setText(_app.translator->tr(QStringLiteral("purchases.grandTotal")) + u' ' +
                       formatTotal(grand, format));
    if (auto *save = _content->findChild<QPushButton *>(QStringLiteral("purchaseSave")))
        save->setEnabled(!_provider->saving() && grand > 0);
    if (auto *hint = _content->findChild<QLabel *>(QStringLiteral("purchaseNoItemsHint")))
        hint->setVisible(grand <= 0);
}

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
    const std::optional<Product> product =
        co_await ProductPicker::pick(this, _app, std::move(featured), taken, current);
    if (!self || !product)
        co_return;
    if (!_provider->pickProduct(serial, *product))
        AppToast::error(this, _app.translator->tr(QStringLiteral("purchases.itemAlreadyAdded")));
}

QCoro::Task<> PurchaseNewScreen::addProduct()
{
    QPointer self(this);
    std::optional<FeaturedProducts> featured = co_await supplierFeatured();
    if (!self)
        co_return;
    const QStringList taken = _provider->takenProductIds();
    const std::optional<QList<Product>> chosen =
        co_await ProductPicker::pickMany(this, _app, std::move(featured), taken);
    if (!self || !chosen)
        co_return;
    for (const Product &product : *chosen)
        _provider->applyProduct(product);
}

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
    const std::optional<QString> problem = co_await _provider->save();
    if (!self)
        co_return;
    if (problem) {
        AppToast::error(this, *problem);
        co_return;
    }
    const Translator &translator = *_app.translator;
    AppToast::success(this, translator.tr(_provider->queued()
                                              ? QStringLiteral("purchases.createSavedOffline")
                                              : QStringLiteral("purchases.createSuccess")));
    setScannerOpen(false);
    _leaving = true;
    ReturnToNavigation::goBackOr(_router, QStringLiteral("/purchases"));
}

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
