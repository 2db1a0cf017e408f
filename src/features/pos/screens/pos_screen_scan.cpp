// Every way a product reaches the till's cart: a tap, Enter in the search field, a wedge scan, a
// camera code, the route's code and a product linked to an unknown code.
#include "features/pos/screens/pos_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/shop/barcode_checks.h"
#include "core/shop/money_format.h"
#include "core/shop/sale_tax.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/utils/observed_text.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "features/pos/widgets/smart_link_sheet.h"
#include "features/pos/widgets/smart_numpad_modal.h"

#include <QLineEdit>

namespace corvanta {

// Looks up scanned codes and turns the products found into cart lines. Wedge scans pass through
// processWedgeBarcode() and camera codes through scanFromCamera(); both use findProductByBarcode()
// and end in handleAddToCart(), or in offerBarcodeLink() when the code is unknown. Loose goods
// without a quantity make a detour through the numpad and come back to handleAddToCart() with one.
// The lookups and dialogs are coroutines, so the screen may be gone when they resume, and they
// check a QPointer to it before touching members again. _linkSheetOpen and _numpadOpen steer where
// later keys and scans go.
void PosScreen::onWedgeScan(const QString &code)
{
    // The burst ended (its serial moved on) as the number of a multiplier: it was typed, not
    // scanned.
    if (const std::optional<quint64> multiplier = std::exchange(_multiplierBurst, std::nullopt);
        multiplier && *multiplier + 1 == wedgeBurstSerial())
        return;
    // A number typed quickly into the search field, without the Enter that ends a scanner's code,
    // is a multiplier whose "*" may come at any pace: it stays typed, and its search goes on.
    if (!wedgeScanClosedByEnter() && isTypedMultiplier(code)) {
        releaseHeldSearch();
        return;
    }
    guarded(processWedgeBarcode(code), QStringLiteral("PosScreen.wedgeScan"));
}

bool PosScreen::isTypedMultiplier(const QString &code) const
{
    // In cart mode, or with the focus elsewhere, the digits did not go into the search field, so
    // no "*" could follow them there.
    if (_keyboard->inCart() || !searchField()->hasFocus())
        return false;
    const std::optional<double> value = PosKeyboard::multiplierOf(code.trimmed());
    return value && PosKeyboard::isSettableMultiplier(*value);
}

void PosScreen::releaseHeldSearch()
{
    // The exchange makes this run once per held search; when none is held, the query stays
    // untouched.
    if (std::exchange(_searchHeld, false))
        _products->setSearchQuery(searchField()->text());
}

void PosScreen::handleCameraScan(const QString &code)
{
    guarded(scanFromCamera(code), QStringLiteral("PosScreen.cameraScan"));
}

QCoro::Task<> PosScreen::processWedgeBarcode(QString code)
{
    QPointer self(this);
    // The code as printed: the catalogue matches it whatever its case, and the backend, a link or
    // a new product get it as the sticker has it.
    code = code.trimmed();
    // "12" is left to the search, while "123" goes on to the lookup.
    if (code.size() <= 2) {
        // No scan: a person typed a few keys quickly, and their search waited for the burst.
        releaseHeldSearch();
        co_return;
    }
    // This comes before the lookup, so that a scan made with the sheet open changes the code being
    // linked or closes the sheet.
    if (_linkSheetOpen) {
        co_await handleLinkSheetRescan(code);
        co_return;
    }
    const std::optional<Product> product = co_await findProductByBarcode(code);
    if (!self)
        co_return;
    if (!product) {
        _audio.play(AppAudio::kError);
        // The burst may have typed into the search field.
        searchField()->clear();
        // The search is dropped before the wait below, which can last as long as the link sheet is
        // open.
        _searchHeld = false;
        _products->setSearchQuery(QString());
        co_await offerBarcodeLink(code);
        co_return;
    }
    addWithPending(*product);
    clearSearch();
}

QCoro::Task<> PosScreen::scanFromCamera(QString code)
{
    QPointer self(this);
    const std::optional<Product> product = co_await findProductByBarcode(code);
    if (!self)
        co_return;
    if (!product) {
        _audio.play(AppAudio::kError);
        co_await offerBarcodeLink(code);
        co_return;
    }
    // The pending multiplier is not taken here, so it stays set for the next product added with
    // the keyboard.
    handleAddToCart(*product, std::nullopt);
    // The message is for the narrow layout with the scanner closed. Loose goods are left out
    // because the numpad has yet to give their quantity, so nothing has been added.
    if (!isDesktop() && !_scannerOpen && !product->isLooseGood) {
        const QString price =
            currencySymbol(_app.format->currency) + QString::number(chargedPrice(*product), 'f', 2);
        showToast(_app.translator->trParams(QStringLiteral("pos.addedToCart"),
                                            {{QStringLiteral("name"), product->name}}),
                  _app.translator->trParams(QStringLiteral("pos.priceLabel"),
                                            {{QStringLiteral("price"), price}}));
    }
}

QCoro::Task<std::optional<Product>> PosScreen::findProductByBarcode(QString code)
{
    QPointer self(this);
    // The loaded catalogue answers at once; only a backend lookup leaves the notice up.
    _lookupBarcode = code;
    // The refresh waits for the event loop. If the lookup finishes without suspending, the code is
    // already reset by then and no notice appears.
    QTimer::singleShot(0, this, [this] { refreshNotice(); });
    std::optional<Product> found;
    try {
        found = co_await _products->getProductByBarcode(code);
    } catch (...) {
        // The notice is taken down before the error goes on to the caller; otherwise it would stay
        // up after a failed lookup.
        if (self) {
            _lookupBarcode.reset();
            refreshNotice();
        }
        throw;
    }
    if (self) {
        _lookupBarcode.reset();
        refreshNotice();
    }
    co_return found;
}

QCoro::Task<> PosScreen::offerBarcodeLink(QString code)
{
    if (isLinkableBarcode(code)) {
        setScannerOpen(false);
        co_await openLinkSheet(code);
        co_return;
    }
    showToast(_app.translator->tr(QStringLiteral("pos.barcodeNotRecognised")), std::nullopt, true);
}

QCoro::Task<> PosScreen::openLinkSheet(QString code)
{
    // One sheet at a time: a second unknown code arriving while it is open is dropped here.
    if (_linkSheetOpen)
        co_return;
    QPointer self(this);
    setScannerOpen(false);
    // The sheet gets this observed value and not a copy of the code, so handleLinkSheetRescan()
    // can change the code while the sheet is open.
    _linkBarcode->setValue(code);
    _linkSheetOpen = true;
    QWidget *context = this;
    AppContext &app = _app;
    ObservedText &barcode = *_linkBarcode;
    SmartLinkSheet::Callbacks callbacks{.onCreateNew =
                                            [self](const QString &current) {
                                                if (self)
                                                    self->goToNewProduct(current);
                                            },
                                        .onLinked =
                                            [self](const SmartSuggestion &suggestion) {
                                                if (self)
                                                    self->guarded(
                                                        self->handleLinkedProduct(suggestion),
                                                        QStringLiteral("PosScreen.linked"));
                                            }};
    // The sheet is handed the address of the member, through which handleLinkSheetRescan() can
    // dismiss it.
    QPointer<SmartLinkSheet> *shown = &_linkSheet;
    try {
        co_await SmartLinkSheet::show(context, app, barcode, std::move(callbacks), shown);
    } catch (...) {
        // If the flag stayed set, later scans would all be treated as rescans and no new sheet
        // could open.
        if (self)
            _linkSheetOpen = false;
        throw;
    }
    if (self)
        _linkSheetOpen = false;
}

QCoro::Task<> PosScreen::handleLinkedProduct(SmartSuggestion suggestion)
{
    QPointer self(this);
    QString id = suggestion.id;
    // The suggestion is used for its id alone; the cart line needs the product's price, stock and
    // tax rate.
    const std::optional<Product> product = co_await _products->getProductById(id);
    if (!self)
        co_return;
    if (!product) {
        _audio.play(AppAudio::kError);
        showToast(_app.translator->tr(QStringLiteral("common.error")), std::nullopt, true);
        co_return;
    }
    handleAddToCart(*product, std::nullopt);
}

QCoro::Task<> PosScreen::handleLinkSheetRescan(QString code)
{
    // Scanning the same sticker again does nothing, even when the case differs, such as "ab12" and
    // "AB12".
    if (code.compare(_linkBarcode->value(), Qt::CaseInsensitive) == 0)
        co_return;
    QPointer self(this);
    const std::optional<Product> product = co_await findProductByBarcode(code);
    if (!self)
        co_return;
    if (product) {
        // The sheet may have been closed during the lookup, so the pointer can be null; the
        // product is added either way.
        if (_linkSheet)
            _linkSheet->dismiss();
        handleAddToCart(*product, std::nullopt);
    } else if (isLinkableBarcode(code)) {
        _audio.play(AppAudio::kError);
        _linkBarcode->setValue(code);
    } else {
        showToast(_app.translator->tr(QStringLiteral("pos.barcodeNotRecognised")), std::nullopt,
                  true);
    }
}

void PosScreen::addWithPending(const Product &product)
{
    handleAddToCart(product, _keyboard->takePendingQty());
    // In cart mode the selection moves to the last line, so the next quantity key acts on that
    // one.
    if (_keyboard->inCart() && !_cart->isEmpty())
        _keyboard->selectLine(_cart->items().last().lineId);
}

void PosScreen::handleAddToCart(const Product &product, std::optional<double> customQuantity)
{
    // The numpad calls this method again with a quantity, so the second pass goes on to the cart.
    if (product.isLooseGood && !customQuantity) {
        guarded(openNumpadFor(product), QStringLiteral("PosScreen.numpad"));
        return;
    }
    _audio.play(AppAudio::kSuccess);
    // promoActive() must be true only when promoPrice is set, as it is dereferenced below. With a
    // selling price of 100 and a promotion at 80, the line gets 80 as its unit price and 100 as
    // its original one; without a promotion there is no original price.
    const bool promo = promoActive(product);
    _cart->addItem(
        {.productId = product.id,
         .productName = product.name,
         .unitPrice = promo ? *product.promoPrice : product.sellingPrice,
         .originalUnitPrice = promo ? std::optional<double>(product.sellingPrice) : std::nullopt,
         .costPrice = product.costPrice,
         .quantity = customQuantity.value_or(1),
         .stock = product.stock,
         .unit = product.unit,
         .isLooseGood = product.isLooseGood,
         .taxRate = rateForProduct(product.taxRate, shopTax()),
         .imageUrl = product.imageUrl});
    flash(product.id);
}

double PosScreen::availableFor(const Product &product) const
{
    // Lines of the same product are added up: with a stock of 5 and lines of 1.5 and 2, 1.5 is
    // left. The result is negative when the cart holds more than the stock.
    double inCart = 0;
    for (const CartItem &item : _cart->items()) {
        if (item.productId == product.id)
            inCart += item.quantity;
    }
    return product.stock - inCart;
}

// The product is taken by value because the numpad outlasts the caller's reference.
QCoro::Task<> PosScreen::openNumpadFor(Product product)
{
    QPointer self(this);
    const SmartNumpadProduct entry{.productName = product.name,
                                   .unitCode = product.unit,
                                   .availableQuantity = availableFor(product),
                                   .unitPrice = chargedPrice(product),
                                   .initialQuantity = std::nullopt};
    const std::optional<double> quantity = co_await askQuantity(entry);
    if (self && quantity && *quantity > 0)
        handleAddToCart(product, quantity);
}

QCoro::Task<std::optional<double>> PosScreen::askQuantity(SmartNumpadProduct entry)
{
    QPointer self(this);
    // Set before the numpad shows, so that shouldIgnoreWedgeKey() keeps its digits away from the
    // cart and the scanner.
    _numpadOpen = true;
    refreshViews();
    QWidget *context = this;
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    std::optional<double> quantity;
    try {
        quantity = co_await SmartNumpadModal::show(context, translator, format, entry);
    } catch (...) {
        // Left set after a failure, the flag would make the till ignore its keys.
        if (self)
            _numpadOpen = false;
        throw;
    }
    if (!self)
        co_return std::nullopt;
    // Cleared before the refresh, so that the views are rebuilt with the numpad closed.
    _numpadOpen = false;
    refreshViews();
    co_return quantity;
}

} // namespace corvanta
