/*
 * Edits promotional prices and schedules as drafts in a provider and saves them together. Products
 * come in from a picker or from scans, and both scanner paths end in handleBarcode. Edits go to
 * the provider, whose changed signal returns through onProviderChanged to refresh the inputs,
 * rows, save controls and scan page. The page is rebuilt when the width class, language or store
 * changes, while the one price table is kept and moved into the new page. Rows are made with empty
 * labels that updateRow fills. Coroutines hold a QPointer to the screen and test it after waiting,
 * since the screen may be gone by then.
 */
#include "features/promotions/screens/promotions_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/platform/clock.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/shop/margin.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/product_thumb.h"
#include "core/widgets/scanner/scan_session_item.h"
#include "core/widgets/scanner/scanner_portal.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "core/widgets/search_field.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/window_size.h"
#include "features/promotions/providers/promotions_provider.h"
#include "features/promotions/widgets/edit_list_parts.h"
#include "features/promotions/widgets/price_entry.h"
#include "features/promotions/widgets/promo_product_picker.h"
#include "features/promotions/widgets/promo_scan_page.h"
#include "features/promotions/widgets/promo_schedule_dialog.h"
#include "features/promotions/widgets/promo_stat_cells.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace corvanta {

namespace {

// Codes this short are keys pressed by a person, not a scan.
constexpr int kShortestScan = 3;
// The side of the phone toolbar's icon buttons, as high as the search field.
constexpr int kToolbarSquare = 44;

// The three layouts. A phone gets icon-only toolbar buttons, the scan toggle and the save bar at
// the bottom; medium gets a labelled add button and the save bar; desktop gets table rows instead
// of cards and saves from the page header.
enum WidthClass { phone = 0, medium = 1, desktop = 2 };

// Both breakpoints are inclusive lower bounds and the larger is tested first, so a width of
// exactly Breakpoints::large is already desktop.
int widthClassOf(int width)
{
    return width >= Breakpoints::large ? desktop : width >= Breakpoints::wide ? medium : phone;
}

// 100 − p ÷ s × 100, to the nearest whole number, halves away from zero.
int percentOff(double price, double selling)
{
    // For a price of 60 and a selling price of 80 this is 100 − 75 = 25. A very small cut rounds
    // down to 0: 99.80 of 100 gives 0.2. The callers pass only prices above 0 and below the
    // selling price, so the divisor is positive.
    return int(std::round(100.0 - price / selling * 100.0));
}

} // namespace

PromotionsScreen::PromotionsScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , WedgeScannerMixin(*app.clock)
    , _app(app)
    , _router(router)
    , _provider(new PromotionsProvider(*app.api, *app.cachedProducts, *app.translator, this))
    , _audio(*app.preferences, app.audio)
    , _window(new WindowSize(this,
                             [this](QSize) {
                                 // A resize inside one width class keeps the page. Only crossing a
                                 // breakpoint rebuilds it, which compares against the class that
                                 // build recorded.
                                 if (widthClassOf(_window->width()) != _builtWidthClass)
                                     build();
                             }))
    , _table(new PriceTable(*this, *app.translator, currencySymbol(app.format->currency), this))
{
    setObjectName(QStringLiteral("promotionsScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A style sheet background is painted on a plain QWidget subclass only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    connect(_provider, &PromotionsProvider::changed, this, &PromotionsScreen::onProviderChanged);
    followStoreSwitchesFromFirstStore(this, app.appState, [this] {
        // The inputs are reset before the provider because forgetInputs walks the provider's rows
        // to find the inputs of an open scan page.
        forgetInputs();
        _provider->resetForStoreSwitch();
        // The rebuilt page starts with the emptied search.
        build();
    });
    new PageActionBinding({{PageActionKind::newItem, [this] { addFromPicker(); }},
                           {PageActionKind::save,
                            [this] {
                                // This path bypasses the save buttons, so it checks for itself
                                // that there is something to save and that no save is running.
                                if (_provider->hasChanges() && !_provider->saving())
                                    save();
                            }}},
                          this);
    build();
    _scannerPortal = new ScannerPortal(app, this);
    _scanningOverlay = new ScanningOverlay(*app.translator, this);
    // refreshScanner uses the portal without a null test, so the first call has to wait until the
    // portal is made. onProviderChanged, which may run earlier, tests for it.
    refreshScanner();
    startWedgeScanner();
}

PromotionsScreen::~PromotionsScreen()
{
    // The scan page lives over the window and holds price inputs of this screen: it goes first.
    delete _scannerPortal;
    // Ends what startWedgeScanner began in the constructor, while the screen's members still
    // exist.
    stopWedgeScanner();
}

void PromotionsScreen::onWedgeScanningChanged()
{
    _scanningOverlay->setShown(wedgeScanning());
}

void PromotionsScreen::setScannerOpen(bool open)
{
    // Repeated requests for the same state stop here, so the empty state's button can ask to open
    // a scanner that is already open.
    if (open == _scannerOpen)
        return;
    _scannerOpen = open;
    // Only the phone layout has a toggle. It is restyled in place, so that opening the scanner
    // does not rebuild the page.
    if (_scanToggle) {
        _scanToggle->setProperty("variant", open ? QString() : QStringLiteral("outlined"));
        _scanToggle->setIcon(glyphIcon(open ? AppIcons::close : AppIcons::qrCodeScanner,
                                       open ? QColor(Qt::white) : QColor(AppColors::primary), 20));
        // Qt does not restyle a widget when a dynamic property used by a style sheet changes, so
        // the new variant would not show without this.
        repolish(_scanToggle);
    }
    refreshScanner();
}

// Brings the scanner in line with the screen: a scan page that already exists gets the current
// items and save state, then the portal receives the open flag and the callbacks. Call it after
// any change to the scan order, the counts, the drafts or _scannerOpen.
void PromotionsScreen::refreshScanner()
{
    const bool canSave = _provider->hasChanges() && !_provider->saving();
    if (auto *page = qobject_cast<PromoScanPage *>(_scannerPortal->page())) {
        page->setItems(scanItems());
        page->showSave(canSave, _provider->saving());
    }
    _scannerPortal->setInputs(
        {.builder = [this]() -> QWidget * {
             auto *page = new PromoScanPage(
                 _app,
                 {.onDetect = [this](const QString &code) { handleBarcode(code); },
                  .onClose = [this] { setScannerOpen(false); },
                  .onSave = [this] { save(); }},
                 scanItems());
             // The save state is read again instead of capturing canSave, because the builder may
             // run later than the refresh that handed it over.
             page->showSave(_provider->hasChanges() && !_provider->saving(), _provider->saving());
             return page;
         },
         .open = _scannerOpen,
         .onDetect = [this](const QString &code) { handleBarcode(code); },
         .onClose = [this] { setScannerOpen(false); },
         .paused = false});
}

// Lists the scanned products newest first, in the order of _scanOrder, with prices taken from the
// provider's current drafts and not from the moment of the scan.
QList<ScanSessionItem> PromotionsScreen::scanItems()
{
    const Translator &translator = *_app.translator;
    // Indexed by id once, so that each scanned id is found without walking the rows again.
    QHash<QString, Product> rows;
    for (const Product &product : _provider->rows())
        rows.insert(product.id, product);
    QList<ScanSessionItem> items;
    for (const QString &id : std::as_const(_scanOrder)) {
        const auto row = rows.constFind(id);
        // A scanned product that is no longer among the rows is left out, but its id and count
        // stay, so it reappears in its old place if the row comes back.
        if (row == rows.cend())
            continue;
        const Product &product = *row;
        const std::optional<double> price = _provider->priceValue(product);
        std::optional<QString> off;
        // The percentage appears only for a real cut. With a selling price of 80, a price of 60
        // gives 25, while 80, 95, 0 or no price at all leave it out.
        if (price && *price > 0 && *price < product.sellingPrice)
            off =
                translator.trParams(QStringLiteral("promo.percentOff"),
                                    {{QStringLiteral("pct"),
                                      QString::number(percentOff(*price, product.sellingPrice))}});
        const int count = _scanCounts.value(id);
        // The input factory captures the product by value, because the local rows are gone once
        // this function returns. Its name prefix differs from the table's, which keeps the object
        // names of a product's two inputs distinct.
        items.append(
            {.trailing =
                 [this, product] { return priceInput(product, QStringLiteral("promoScanPrice_")); },
             .id = id,
             .title = product.name,
             .subtitle = translator.tr(QStringLiteral("promo.colRegular")) + u' ' +
                         formatMoney(product.sellingPrice, *_app.format),
             .amountText = off,
             .quantity = double(count),
             .quantityText = QString()});
    }
    return items;
}

// One product can have an input in the table and another on the scan page. Both are found by the
// "productId" property that priceInput sets, so an input made without it would miss mirrored texts
// and reloaded prices.
QList<PriceEntry *> PromotionsScreen::priceInputsOf(const QString &productId) const
{
    QList<PriceEntry *> inputs;
    QList<QObject *> holders{_table};
    // The scan page is not a child of the table and exists only at times, so it is searched
    // separately when present.
    if (QWidget *page = _scannerPortal ? _scannerPortal->page() : nullptr)
        holders.append(page);
    for (QObject *holder : std::as_const(holders)) {
        if (!holder)
            continue;
        for (PriceEntry *input : holder->findChildren<PriceEntry *>()) {
            if (input->property("productId").toString() == productId)
                inputs.append(input);
        }
    }
    return inputs;
}

void PromotionsScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued so that build runs after the event has been delivered and not in the middle of it,
    // when the child widgets it replaces may still be due to receive it.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PromotionsScreen::build, Qt::QueuedConnection);
}

// The current time on the shop's clock, found from the signed-in user's organization time zone and
// country; without a user neither is given. Row statuses and the schedule dialog both use it, so
// they judge a promotion by the same clock.
Instant PromotionsScreen::shopNow() const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    return localNow(*_app.clock, shopTimeZone(user ? user->organizationTimezone : std::nullopt,
                                              user ? user->country : std::nullopt));
}

void PromotionsScreen::onWedgeScan(const QString &code)
{
    // Trimmed but not lower-cased: the backend matches codes as printed.
    const QString trimmed = code.trimmed();
    // The length is tested after trimming: " 12 " counts as two characters and is dropped, "123"
    // goes on. Codes detected by the scan page go straight to handleBarcode and are not held to
    // this minimum.
    if (trimmed.size() >= kShortestScan)
        handleBarcode(trimmed);
}

// Looks up the code, adds the product to the promotion rows and puts it on top of the scan
// session. The code is taken by value because the coroutine may still need it after the caller's
// string is gone.
QCoro::Task<> PromotionsScreen::handleBarcode(QString code)
{
    QPointer self(this);
    try {
        const std::optional<Product> product = co_await _app.cachedProducts->resolveBarcode(code);
        // Without this test the lines below would touch members of a screen closed during the
        // lookup.
        if (!self)
            co_return;
        // An unknown code is an ordinary outcome, told by sound and message; it changes neither
        // the rows nor the session and is not reported as an error.
        if (!product) {
            _audio.play(AppAudio::kError);
            AppToast::error(this, _app.translator->tr(QStringLiteral("promo.notFound")),
                            QStringLiteral("promo-scan"));
            co_return;
        }
        _audio.play(AppAudio::kSuccess);
        _provider->addProduct(*product);
        // Removing before prepending keeps an id in the list once. With A, B listed, a new scan of
        // B gives B, A, and the count of B goes from 1 to 2.
        _scanOrder.removeAll(product->id);
        _scanOrder.prepend(product->id);
        ++_scanCounts[product->id];
        // The order and count change after addProduct, so a refresh set off by the provider would
        // still have shown the old ones.
        refreshScanner();
    } catch (...) {
        // The failure is reported even when the screen has gone; only the message to the user
        // needs the screen.
        ErrorReporter::report(std::current_exception(), QStringLiteral("promotions: scan"));
        if (self)
            AppToast::error(this, _app.translator->tr(QStringLiteral("common.error")));
    }
}

// Hands the drafts to the provider and turns its result into a message. Only a successful save
// drops the typed texts.
QCoro::Task<> PromotionsScreen::save()
{
    QPointer self(this);
    const PromoSaveResult result = co_await _provider->save();
    if (!self)
        co_return;
    const Translator &translator = *_app.translator;
    switch (result) {
    case PromoSaveResult::saved:
        AppToast::success(this, translator.tr(QStringLiteral("common.saved")));
        // The kept texts must go before the rows are made again, otherwise the new inputs would
        // take up the old typed texts and not the saved prices.
        forgetInputs();
        _table->remake();
        break;
    // Having nothing to save is not an error, so no message appears. In the failure cases below
    // the screen leaves the typed texts in place, so the user can correct them and save again.
    case PromoSaveResult::nothing:
        break;
    case PromoSaveResult::missingPrice:
        AppToast::error(this, translator.tr(QStringLiteral("promo.missingPrice")));
        break;
    case PromoSaveResult::invalidPrice:
        AppToast::error(this, translator.tr(QStringLiteral("promo.invalidAboveSelling")));
        break;
    case PromoSaveResult::failed:
        AppToast::error(this, translator.tr(QStringLiteral("common.error")));
        break;
    }
}

// Returns the inputs to the saved prices. For the table only the kept texts are dropped here, and
// the callers follow up by remaking the rows or rebuilding the page. The scan page is not remade
// by them, so its inputs are rewritten directly.
void PromotionsScreen::forgetInputs()
{
    _table->forgetTexts();
    // The scan session's inputs start again from the saved prices too.
    QWidget *page = _scannerPortal ? _scannerPortal->page() : nullptr;
    if (!page)
        return;
    for (const Product &product : _provider->rows()) {
        for (PriceEntry *input : page->findChildren<PriceEntry *>()) {
            if (input->property("productId").toString() == product.id)
                input->setText(PriceEntry::seedText(product.promoPrice));
        }
    }
}

QCoro::Task<> PromotionsScreen::addFromPicker()
{
    QPointer self(this);
    QSet<QString> excluded;
    // All rows are excluded and not just the visible ones, so a product hidden by the search is
    // not offered a second time.
    for (const Product &product : _provider->rows())
        excluded.insert(product.id);
    QWidget *context = this;
    const std::optional<QList<Product>> picked =
        co_await PromoProductPicker::pick(context, _app, excluded);
    // An empty result means the picker gave no choice, and the rows stay as they are.
    if (!self || !picked)
        co_return;
    for (const Product &product : *picked)
        _provider->addProduct(product);
}

// Takes an id and looks the row up when the button is clicked, so the dialog starts from the
// provider's current data even if the row widget was made earlier.
QCoro::Task<> PromotionsScreen::editSchedule(QString productId)
{
    QPointer self(this);
    // A copy is kept because the provider's list is not guaranteed to stay unchanged while the
    // dialog is open.
    std::optional<Product> row;
    for (const Product &product : _provider->rows()) {
        if (product.id == productId)
            row = product;
    }
    if (!row)
        co_return;
    QWidget *context = this;
    const QString name = row->name;
    const std::optional<Instant> startsAt = _provider->startsAtValue(*row);
    const std::optional<Instant> endsAt = _provider->endsAtValue(*row);
    const Instant now = shopNow();
    const std::optional<PromoSchedule> schedule =
        co_await PromoScheduleDialog::show(context, _app, name, startsAt, endsAt, now);
    // Leaving the dialog without a schedule keeps the existing dates.
    if (!self || !schedule)
        co_return;
    // This changes the provider's draft only; the dates are stored with the prices by the next
    // save.
    _provider->setSchedule(productId, schedule->startsAt, schedule->endsAt);
}

// Makes the header, toolbar, panel and save bar anew for the current width, language and search.
// Drafts live in the provider and typed texts in the table, so neither is lost by a rebuild.
void PromotionsScreen::build()
{
    if (_content) {
        _content->hide();
        // The deletion has to be deferred: _table is still a child of the old content here and
        // would be destroyed with it. It is moved to the new panel further down, before the event
        // loop carries out the deletion.
        _content->deleteLater();
    }
    if (_saveBar) {
        // Gone from sight at once: it waits for its deletion, and the new bar replaces it.
        _saveBar->hide();
        _saveBar->deleteLater();
    }
    const Translator &translator = *_app.translator;
    const int widthClass = widthClassOf(_window->width());
    // Recorded before the rows are made, because rowsPlaceholder reads it to decide whether to
    // offer scanning. The resize callback compares against it too.
    _builtWidthClass = widthClass;

    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = editPage(_window->width(), column);

    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("nav.promotions"));
    if (widthClass != phone)
        header.subtitle = translator.tr(QStringLiteral("promo.pageDesc"));
    header.onRefresh = [this]() -> QCoro::Task<void> { return _provider->fetch(); };
    // Cleared on each build, like _barSave below, so that updateSaveControls skips the button
    // which the current layout does not have.
    _headerSave = nullptr;
    if (widthClass == desktop) {
        _headerSave = new QPushButton(translator.tr(QStringLiteral("common.save")));
        _headerSave->setObjectName(QStringLiteral("promoHeaderSave"));
        connect(_headerSave, &QPushButton::clicked, this, [this] { save(); });
        header.actions = _headerSave;
    }
    column->addWidget(new PageHeader(translator, _app.api->cache(), header));

    QVBoxLayout *panelColumn = nullptr;
    QFrame *panel = editPanel(panelColumn);
    auto *toolbar = new QHBoxLayout;
    // Seeded from the provider, so a search typed before a rebuild is still shown and still
    // matches the listed rows.
    auto *search =
        new SearchField(translator, {.initialValue = _provider->search(),
                                     .hint = translator.tr(QStringLiteral("common.search"))});
    search->setObjectName(QStringLiteral("promoSearch"));
    connect(search, &SearchField::changed, _provider, &PromotionsProvider::setSearch);
    toolbar->addWidget(search, 1);
    auto *add = new QPushButton(
        glyphIcon(AppIcons::add, Qt::white, 18),
        widthClass == phone ? QString() : translator.tr(QStringLiteral("promo.addProduct")));
    add->setObjectName(QStringLiteral("promoAdd"));
    // On a phone the button has no text, so this name is what a screen reader can announce.
    add->setAccessibleName(translator.tr(QStringLiteral("promo.addProduct")));
    if (widthClass == phone)
        add->setFixedSize(kToolbarSquare, kToolbarSquare);
    connect(add, &QPushButton::clicked, this, [this] { addFromPicker(); });
    toolbar->addWidget(add);
    // setScannerOpen restyles the button held here, so it must not keep pointing at the toggle of
    // the replaced page.
    _scanToggle = nullptr;
    if (widthClass == phone) {
        _scanToggle = scanButton(false);
        toolbar->addWidget(_scanToggle);
    }
    panelColumn->addLayout(toolbar);
    // Adding the table to this layout gives it a new parent and so takes it out of the old
    // content. Qt hides a widget whose parent changes, hence the show that follows.
    panelColumn->addWidget(_table);
    _table->show();
    column->addWidget(panel);
    column->addStretch();
    _content = pullToRefreshWhenNarrow(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->fetch(); }, scroll);
    layout()->addWidget(_content);

    _saveBar = nullptr;
    _barSave = nullptr;
    if (widthClass != desktop) {
        auto *bar = new QFrame;
        bar->setObjectName(QStringLiteral("promoSaveBar"));
        bar->setProperty("card", true);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(16, 10, 16, 10);
        auto *dot = new QLabel(QStringLiteral("●"));
        dot->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(AppColors::rose).name()));
        row->addWidget(dot);
        row->addWidget(
            plainLabel(translator.tr(QStringLiteral("inventory.saveChanges")), "titleSmall"), 1);
        _barSave = new QPushButton(translator.tr(QStringLiteral("common.save")));
        _barSave->setObjectName(QStringLiteral("promoBarSave"));
        connect(_barSave, &QPushButton::clicked, this, [this] { save(); });
        row->addWidget(_barSave);
        // The bar goes into the outer layout below the scrolled content, so it stays in view while
        // the list scrolls.
        layout()->addWidget(bar);
        _saveBar = bar;
    }
    // Picks table rows for desktop and cards for the narrower layouts.
    _table->setTable(widthClass == desktop);
    // A new bar would be visible by default; this hides it when there are no unsaved changes.
    updateSaveControls();
}

// Describes what the rows are made from, so that a different text calls for making them again.
// Rows a and b with b hidden by the search give "||ra|rb|a" followed by the update time of a, and
// marking a as cleared puts a "-" after its id. Draft prices are left out on purpose: typing must
// not replace the input being typed into.
QString PromotionsScreen::rowsShape() const
{
    QStringList parts{_provider->loading() ? QStringLiteral("loading") : QString(),
                      _provider->error().value_or(QString())};
    // The full list counts besides the visible one, because rowsPlaceholder tells "no promotions"
    // from "no match" by it.
    for (const Product &product : _provider->rows())
        parts << QStringLiteral("r") + product.id;
    // A reloaded product may have a new name or stock: its row is made again.
    for (const Product &product : _provider->visibleRows())
        parts << product.id + (_provider->isCleared(product) ? QStringLiteral("-") : QString()) +
                     isoUtcString(product.updatedAt);
    return parts.join(u'|');
}

void PromotionsScreen::onProviderChanged()
{
    // Inputs the user has not typed into follow the saved prices of reloads.
    for (const Product &product : _provider->rows()) {
        const std::optional<QString> text = _table->typedText(product.id);
        // Skips products without a kept text, those with a price being edited, and cleared ones;
        // overwriting a draft's text would lose what the user typed.
        if (!text || _provider->hasDraftPrice(product.id) || _provider->isCleared(product))
            continue;
        const QString seed = PriceEntry::seedText(product.promoPrice);
        if (*text != seed) {
            // The kept text changes along with the visible inputs, because a row made again by the
            // refresh below starts from it.
            _table->keepText(product.id, seed);
            for (PriceEntry *input : priceInputsOf(product.id))
                input->setText(seed);
        }
    }
    _table->refresh();
    updateSaveControls();
    if (_scannerPortal)
        refreshScanner();
}

// Puts the save state on whichever button the layout has. The bar takes up space only while there
// are unsaved changes.
void PromotionsScreen::updateSaveControls()
{
    for (QPushButton *button : {_headerSave.data(), _barSave.data()}) {
        if (button)
            showSaveState(button, _provider->hasChanges(), _provider->saving());
    }
    if (_saveBar)
        _saveBar->setVisible(_provider->hasChanges());
}

// A failed load counts as failed only when there are no rows. If a reload fails over a filled
// list, the rows and their drafts stay on screen.
LoadState PromotionsScreen::rowsLoadState()
{
    return {.loading = _provider->loading(),
            .failed = _provider->error().has_value() && _provider->rows().isEmpty(),
            .errorText = _provider->error(),
            .onRetry = [this] { _provider->fetch(); }};
}

QList<Product> PromotionsScreen::listedRows() const
{
    return _provider->visibleRows();
}

QWidget *PromotionsScreen::makeRow(const Product &product, bool table)
{
    return table ? tableRow(product) : card(product);
}

// Gives the widget to show in place of rows, or null when there are rows to list. Having no
// promotions at all leads to an invitation to add one; having some but none that match the search
// gives a short notice.
QWidget *PromotionsScreen::rowsPlaceholder()
{
    const Translator &translator = *_app.translator;
    if (_provider->rows().isEmpty()) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("promoEmpty"));
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(16, 32, 16, 32);
        auto *icon = new IconView(AppIcons::sell, 40, QColor(AppColors::primary));
        icon->setObjectName(QStringLiteral("promoEmptyIcon"));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        // The texts take the whole width, so that the wrapped one is given the height it needs.
        auto *title = plainLabel(translator.tr(QStringLiteral("promo.emptyTitle")), "titleMedium");
        auto *text = plainLabel(translator.tr(QStringLiteral("promo.emptyDesc")));
        text->setProperty("muted", true);
        text->setWordWrap(true);
        for (QLabel *label : {title, text}) {
            label->setAlignment(Qt::AlignCenter);
            column->addWidget(label);
        }
        auto *add = new QPushButton(glyphIcon(AppIcons::add, Qt::white, 18),
                                    translator.tr(QStringLiteral("promo.addProduct")));
        add->setObjectName(QStringLiteral("promoEmptyAdd"));
        connect(add, &QPushButton::clicked, this, [this] { addFromPicker(); });
        column->addWidget(add, 0, Qt::AlignHCenter);
        // The labelled scan button appears only where the toolbar has its scan toggle too.
        if (_builtWidthClass == phone)
            column->addWidget(scanButton(true), 0, Qt::AlignHCenter);
        return empty;
    }
    if (_provider->visibleRows().isEmpty()) {
        auto *none = plainLabel(translator.tr(QStringLiteral("common.noData")));
        none->setObjectName(QStringLiteral("promoNoMatch"));
        none->setAlignment(Qt::AlignCenter);
        none->setProperty("muted", true);
        none->setContentsMargins(0, 32, 0, 32);
        return none;
    }
    return nullptr;
}

// The numbers are the columns' shares of the width and must match the stretch factors in tableRow:
// 4, 2, 2, 2, 3 and 1, so the name takes 4 of 14 parts. The last column has no title and stands
// over the remove button.
QWidget *PromotionsScreen::tableHeader()
{
    return editTableHeader(*_app.translator, {{"product.name", 4},
                                              {"promo.colRegular", 2, Qt::AlignRight},
                                              {"promo.colPromo", 2, Qt::AlignRight},
                                              {"promo.colDiscount", 2},
                                              {"promo.schedule", 3},
                                              {nullptr, 1}});
}

QWidget *PromotionsScreen::identity(const Product &product, RowView &view)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *name = plainLabel(product.name, "titleSmall");
    // An explicit minimum replaces the label's own, which is the full width of its text, so a long
    // name is squeezed instead of widening the row.
    name->setMinimumWidth(40);
    // Decided once, when the row is made. Clearing or restoring a product changes rowsShape, which
    // is what brings the row up to date.
    if (_provider->isCleared(product)) {
        QFont font = name->font();
        font.setStrikeOut(true);
        name->setFont(font);
    }
    column->addWidget(name);
    // The tags wrap onto a second line on a narrow card.
    auto *details = new QWidget;
    auto *flow = new FlowLayout(details, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *sku = plainLabel(QString(), "bodySmall");
    setChip(sku, product.sku.toUpper(), AppColors::muted);
    flow->addWidget(sku);
    auto *stock =
        plainLabel(_app.translator->tr(QStringLiteral("product.stock")) + QStringLiteral(": ") +
                       formatNumber(product.stock, *_app.format) + u' ' + product.unit,
                   "bodySmall");
    stock->setProperty("muted", true);
    flow->addWidget(stock);
    // Left empty here; updateRow writes the status into it through the view.
    view.status = plainLabel(QString(), "bodySmall");
    flow->addWidget(view.status);
    column->addWidget(details);
    return block;
}

QPushButton *PromotionsScreen::scanButton(bool outlined)
{
    // The toolbar's square toggle, or the empty state's labelled button.
    const QString label = _app.translator->tr(QStringLiteral("promo.scan"));
    // The toggle takes its look from the current state, because a rebuild can happen while the
    // scanner is open. The outlined button always shows the scan icon.
    auto *button = new QPushButton(
        glyphIcon(_scannerOpen && !outlined ? AppIcons::close : AppIcons::qrCodeScanner,
                  _scannerOpen && !outlined ? QColor(Qt::white) : QColor(AppColors::primary), 20),
        outlined ? label : QString());
    button->setObjectName(outlined ? QStringLiteral("promoEmptyScan")
                                   : QStringLiteral("promoScanToggle"));
    button->setAccessibleName(label);
    button->setToolTip(label);
    if (outlined || !_scannerOpen)
        button->setProperty("variant", QStringLiteral("outlined"));
    if (!outlined)
        button->setFixedSize(kToolbarSquare, kToolbarSquare);
    // The outlined button only ever opens the scanner, while the toggle switches it.
    connect(button, &QPushButton::clicked, this,
            [this, outlined] { setScannerOpen(outlined || !_scannerOpen); });
    return button;
}

// Makes the input for a table row, a card or the scan page. The seed is the saved promotional
// price; a text typed earlier is kept by the table under the product id.
PriceEntry *PromotionsScreen::priceInput(const Product &product, const QString &namePrefix)
{
    PriceEntry *input = _table->priceInput(product.id, PriceEntry::seedText(product.promoPrice));
    input->setObjectName(namePrefix + product.id);
    input->setProperty("productId", product.id);
    input->setPlaceholderText(QStringLiteral("0.00"));
    input->setMinimumWidth(96);
    const QString id = product.id;
    connect(input, &PriceEntry::amountEdited, this, [this, id, input](std::optional<double> value) {
        // The row's input and its scan session's show one text.
        for (PriceEntry *other : priceInputsOf(id)) {
            // The text is copied and not the parsed value, so a half-typed amount looks the same
            // in both places. Inputs that already agree are left alone.
            if (other != input && other->text() != input->text())
                other->setText(input->text());
        }
        _provider->setPrice(id, value);
    });
    return input;
}

QPushButton *PromotionsScreen::removeButton(const Product &product)
{
    const bool cleared = _provider->isCleared(product);
    auto *button =
        new QPushButton(glyphIcon(cleared ? AppIcons::replay : AppIcons::deleteOutline,
                                  QColor(cleared ? AppColors::muted : AppColors::error), 20),
                        QString());
    button->setObjectName(QStringLiteral("promoRemove_") + product.id);
    button->setProperty("variant", QStringLiteral("text"));
    button->setAccessibleName(_app.translator->tr(cleared ? QStringLiteral("promo.restore")
                                                          : QStringLiteral("promo.remove")));
    button->setToolTip(button->accessibleName());
    // The click can come long after the reference passed in has ended, and removeRow needs the
    // whole product, so the handler owns a copy.
    const Product row = product;
    // Using the captured cleared state is enough, because a change of that state calls for a new
    // row and so a new button.
    connect(button, &QPushButton::clicked, this, [this, row, cleared] {
        if (cleared)
            _provider->restoreRow(row.id);
        else
            _provider->removeRow(row);
    });
    return button;
}

QPushButton *PromotionsScreen::scheduleButton(const Product &product, RowView &view)
{
    auto *button = new QPushButton(glyphIcon(AppIcons::schedule, QColor(AppColors::primary), 16),
                                   _app.translator->tr(QStringLiteral("promo.schedule")));
    button->setObjectName(QStringLiteral("promoSchedule_") + product.id);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setAccessibleName(_app.translator->tr(QStringLiteral("promo.schedule")));
    // A product marked for removal takes no new schedule until it is restored.
    button->setEnabled(!_provider->isCleared(product));
    const QString id = product.id;
    connect(button, &QPushButton::clicked, this, [this, id] { editSchedule(id); });
    view.schedule = button;
    return button;
}

// Builds the desktop row and registers its labels under the product id. It sets neither stats nor
// scheduleText, and updateRow takes their absence as the sign of a table row.
QWidget *PromotionsScreen::tableRow(const Product &product)
{
    RowView view;
    QHBoxLayout *row = nullptr;
    QFrame *frame = editTableRow(row);
    row->addWidget(identity(product, view), 4);
    view.regular = plainLabel(QString());
    view.regular->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(view.regular, 2);
    row->addWidget(priceInput(product, QStringLiteral("promoPrice_")), 2);
    view.warning = plainLabel(QString(), "bodySmall");
    view.warning->setProperty("chip", true);
    // The wrapper fills the column while its trailing stretch keeps the chip only as wide as its
    // text.
    auto *warningCell = new QWidget;
    auto *warningRow = new QHBoxLayout(warningCell);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->addWidget(view.warning);
    warningRow->addStretch();
    row->addWidget(warningCell, 2);
    row->addWidget(scheduleButton(product, view), 3);
    row->addWidget(removeButton(product), 1, Qt::AlignRight);
    view.frame = frame;
    _rows.insert(product.id, view);
    return frame;
}

// Builds the narrower layouts' form of a row. Unlike tableRow it has figure cells and a separate
// schedule text, so the discount goes into the cells and the schedule button keeps its plain
// label.
QWidget *PromotionsScreen::card(const Product &product)
{
    RowView view;
    const Translator &translator = *_app.translator;
    QVBoxLayout *column = nullptr;
    QFrame *frame = editCard(column);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new ProductThumb(_app.thumbnails, {.imageUrl = product.imageUrl,
                                                      .size = 44,
                                                      .radius = 12,
                                                      .muted = _provider->isCleared(product)}),
                   0, Qt::AlignTop);
    top->addWidget(identity(product, view), 1);
    top->addWidget(removeButton(product), 0, Qt::AlignTop);
    column->addLayout(top);

    auto *prices = new QHBoxLayout;
    auto *regularBox = new QVBoxLayout;
    auto *regularCaption =
        plainLabel(translator.tr(QStringLiteral("promo.colRegular")).toUpper(), "bodySmall");
    regularCaption->setProperty("muted", true);
    regularBox->addWidget(regularCaption);
    view.regular = plainLabel(QString(), "titleSmall");
    regularBox->addWidget(view.regular);
    // A cost of 0 is not shown as a cost.
    if (product.costPrice > 0) {
        auto *cost = plainLabel(translator.tr(QStringLiteral("inventory.cost")) + u' ' +
                                    formatMoney(product.costPrice, *_app.format),
                                "bodySmall");
        cost->setProperty("muted", true);
        regularBox->addWidget(cost);
    }
    prices->addLayout(regularBox, 1);
    auto *promoBox = new QVBoxLayout;
    auto *promoCaption =
        plainLabel(translator.tr(QStringLiteral("promo.colPromo")).toUpper(), "bodySmall");
    promoCaption->setProperty("muted", true);
    promoBox->addWidget(promoCaption);
    promoBox->addWidget(priceInput(product, QStringLiteral("promoPrice_")));
    prices->addLayout(promoBox, 1);
    column->addLayout(prices);

    view.stats = new PromoStatCells(*_app.translator);
    column->addWidget(view.stats);
    view.warning = plainLabel(QString(), "bodySmall");
    view.warning->setProperty("chip", true);
    column->addWidget(view.warning, 0, Qt::AlignLeading);
    auto *bottom = new QHBoxLayout;
    view.scheduleText = plainLabel(QString(), "bodySmall");
    view.scheduleText->setWordWrap(true);
    bottom->addWidget(view.scheduleText, 1);
    bottom->addWidget(scheduleButton(product, view));
    column->addLayout(bottom);
    view.frame = frame;
    // Registers the card for updateRow; an entry left by an earlier row of the same product is
    // replaced.
    _rows.insert(product.id, view);
    return frame;
}

// Gives both dates joined by a dash, "from" or "until" wording when only one is set, and an empty
// string when there is none. The empty string is a signal to updateRow, which puts its own text in
// that place.
QString PromotionsScreen::scheduleLabel(const Product &product) const
{
    const std::optional<Instant> start = _provider->startsAtValue(product);
    const std::optional<Instant> end = _provider->endsAtValue(product);
    const QString language = _app.format->language;
    if (start && end)
        return formatShopDateOnly(*start, language) + QStringLiteral(" – ") +
               formatShopDateOnly(*end, language);
    if (start)
        return _app.translator->trParams(
            QStringLiteral("promo.runsFrom"),
            {{QStringLiteral("date"), formatShopDateOnly(*start, language)}});
    if (end)
        return _app.translator->trParams(
            QStringLiteral("promo.runsUntil"),
            {{QStringLiteral("date"), formatShopDateOnly(*end, language)}});
    return {};
}

// Writes the current draft state into an existing row without making widgets, so the cursor and
// focus in its price input survive each keystroke.
void PromotionsScreen::updateRow(const Product &product)
{
    const auto found = _rows.find(product.id);
    // A product may have no row, for instance when the search hides it, and an entry may outlive
    // its frame.
    if (found == _rows.end() || !found->frame)
        return;
    RowView &view = *found;
    const Translator &translator = *_app.translator;
    const bool cleared = _provider->isCleared(product);
    const PromoStatus status = _provider->statusOf(product, shopNow());

    view.frame->setProperty("dirty", _provider->isDirty(product));
    repolish(view.frame);
    // The effect is set once and belongs to the frame afterwards. It is not taken off here: a
    // restored product gets a new row, which starts without it.
    if (cleared && !view.frame->graphicsEffect()) {
        auto *faded = new QGraphicsOpacityEffect(view.frame);
        faded->setOpacity(0.5);
        view.frame->setGraphicsEffect(faded);
    }
    if (auto *input = view.frame->findChild<PriceEntry *>()) {
        input->setProperty("invalid", _provider->isInvalid(product));
        repolish(input);
    }

    QFont regularFont = view.regular->font();
    // The regular price is struck through only while the promotion is running, not when it is
    // scheduled or expired.
    regularFont.setStrikeOut(status == PromoStatus::active);
    view.regular->setFont(regularFont);
    view.regular->setText(formatMoney(product.sellingPrice, *_app.format));

    switch (status) {
    case PromoStatus::none:
        setChip(view.status, QString(), AppColors::muted);
        break;
    case PromoStatus::scheduled:
        setChip(view.status, translator.tr(QStringLiteral("promo.statusScheduled")).toUpper(),
                AppColors::amber);
        break;
    case PromoStatus::active:
        setChip(view.status, translator.tr(QStringLiteral("promo.statusActive")).toUpper(),
                AppColors::rose);
        break;
    case PromoStatus::expired:
        setChip(view.status, translator.tr(QStringLiteral("promo.statusExpired")).toUpper(),
                AppColors::muted);
        break;
    }

    const std::optional<double> price = _provider->priceValue(product);
    const double selling = product.sellingPrice;
    // A missing price, 0, or a price at or above the selling price is no discount, so percentOff
    // is never given a zero selling price.
    const bool discounted = price && *price > 0 && *price < selling;
    const QString off =
        discounted ? translator.trParams(
                         QStringLiteral("promo.percentOff"),
                         {{QStringLiteral("pct"), QString::number(percentOff(*price, selling))}})
                   : QString();
    // The first match wins, the most serious first. With a selling price of 100 and a cost of 70,
    // a valid price of 60 warns that it is below cost, while 80 shows 20 percent off in a table
    // row. A card shows that percentage in its figure cells, so its chip stays empty. A cost of 0
    // cannot set off the cost warning, as the price is above 0.
    if (_provider->isInvalid(product))
        setChip(view.warning, translator.tr(QStringLiteral("promo.invalidAboveSelling")),
                AppColors::error);
    else if (discounted && *price < product.costPrice)
        setChip(view.warning, translator.tr(QStringLiteral("promo.belowCost")), AppColors::error);
    else if (!view.stats && discounted)
        setChip(view.warning, off, AppColors::rose);
    else
        setChip(view.warning, QString(), AppColors::muted);

    if (view.stats) {
        // Stays empty without a discount, and passing it on in that state replaces figures from an
        // earlier price.
        std::optional<PromoStatCells::Figures> figures;
        if (discounted) {
            figures = PromoStatCells::Figures{.percentOff = off,
                                              .saves = formatMoney(selling - *price, *_app.format),
                                              .profit = std::nullopt,
                                              .loss = false};
            // When no margin can be computed the profit stays unset, while the percentage and the
            // saving are still shown.
            if (const std::optional<Margin> margin = computeMargin(product.costPrice, *price)) {
                // Rounded to a whole number with halves away from zero: 12.5 becomes "+13%" and
                // −12.5 becomes "-13%". The plus is added by hand, since the number brings only
                // its own minus.
                const int percent = int(std::round(margin->percent));
                figures->profit = formatMoney(margin->profit, *_app.format) +
                                  QStringLiteral(" · ") +
                                  (percent >= 0 ? QStringLiteral("+") : QString()) +
                                  QString::number(percent) + u'%';
                figures->loss = margin->isLoss;
            }
        }
        view.stats->setFigures(figures);
    }
    const QString schedule = scheduleLabel(product);
    // A card has room for a separate line, coloured when dates are set. A table row has none, so
    // the dates become the label of the schedule button.
    if (view.scheduleText) {
        view.scheduleText->setText(
            schedule.isEmpty() ? translator.tr(QStringLiteral("promo.noSchedule")) : schedule);
        view.scheduleText->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(QColor(schedule.isEmpty() ? AppColors::muted : AppColors::primary).name()));
    } else if (view.schedule) {
        view.schedule->setText(schedule.isEmpty() ? translator.tr(QStringLiteral("promo.schedule"))
                                                  : schedule);
    }
}

} // namespace corvanta
