#pragma once

#include "core/keyboard/wedge_scanner_mixin.h"
#include "core/platform/app_audio.h"
#include "domain/barcode_records.h"
#include "domain/product.h"
#include "domain/shop_tax_settings.h"
#include "features/pos/providers/payment_modal_provider.h"
#include "features/pos/widgets/cart_panel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QStackedLayout;

namespace corvanta {

class CartProvider;
class ObservedText;
class PosKeyboard;
class PosSearchBar;
class ProductGridSection;
class ProductProvider;
struct SmartNumpadProduct;
class Router;
class SmartLinkSheet;
class BarcodeLookupOverlay;
class ScannerPortal;
class ScanningOverlay;
class SyncEngine;
class CartResizeHandle;
class DesktopCartSidebar;
class FloatingCartButton;
class HeldCartsRail;
struct AppContext;
struct CartItem;
struct PosQuickAction;

// The sale screen: the one owner of the till's product source, carts and keyboard state while it
// is open. It lays out the products (search bar and grid) beside the cart, follows store switches,
// recorded sales, the catalogue's change signals and the till layout choices, routes every key of
// the hardware keyboard (shortcuts, the wedge scanner, the search and cart modes), turns scans and
// taps into cart lines, and opens checkout, quick sale, the numpad, the link sheet and day close.
class PosScreen : public QWidget, public WedgeScannerMixin
{
    Q_OBJECT

public:
    static constexpr int kDesktopFrom = 1024;
    static constexpr std::chrono::milliseconds kFlashTime{600};
    static constexpr std::chrono::milliseconds kAddBarcodeDelay{100};

    // `addBarcode`: a code to add once the screen shows (the product form comes back with it).
    PosScreen(AppContext &app, Router *router, std::optional<QString> addBarcode,
              QWidget *parent = nullptr);
    ~PosScreen() override;

    ProductProvider &products() const { return *_products; }
    CartProvider &cart() const { return *_cart; }
    PosKeyboard &keyboard() const { return *_keyboard; }
    QLineEdit *searchField() const;
    bool isDesktop() const { return width() >= kDesktopFrom; }
    bool isPaymentOpen() const { return _paymentOpen; }
    bool isNumpadOpen() const { return _numpadOpen; }
    bool isLinkSheetOpen() const { return _linkSheetOpen; }
    bool isScannerOpen() const { return _scannerOpen; }
    const std::optional<QString> &lookupBarcode() const { return _lookupBarcode; }
    const std::optional<QString> &flashProductId() const { return _flashProductId; }
    const QString &posLayout() const { return _posLayout; }

    // --- the till's actions, as its views call them
    void openPayment(PaymentModalOptions options = {});
    void openQuickSale();
    void openQuickExpense();
    void openReceive();
    void openStockFix(const QString &productId);
    void editLooseLine(const CartItem &line);
    // Adds with the keyboard's multiplier; loose goods without one go through the numpad.
    void addWithPending(const Product &product);
    void focusSearch();
    void toggleScanner();
    // A code from the camera or the route: used as it comes, without the multiplier.
    void handleCameraScan(const QString &code);

protected:
    bool wedgeKeyHandler(const QKeyEvent &event) override;
    void onWedgeScan(const QString &code) override;
    void onWedgeScanningChanged() override;
    bool shouldIgnoreWedgeKey() const override;
    bool showWedgeOverlay() const override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // --- set-up and following (pos_screen.cpp)
    void buildProductPane();
    void buildBody();
    void placeCart();
    void refreshViews();
    CartPanel::Actions cartActions();
    std::optional<QString> phoneViewOverride() const;
    void resizeCart(double width);
    void commitCartWidth(double width);
    void openCartSheet();
    void refreshNotice();
    void refreshScannerPortal();
    void applyTaxMode();
    void followStore();
    void followSyncEngine();
    void onRecorded();
    void syncCartStock();
    void loadPosLayout();
    void toggleMobileView();
    void setScannerOpen(bool open);
    void flash(const QString &productId);
    void showToast(const QString &message, const std::optional<QString> &description = {},
                   bool isError = false);
    QList<PosQuickAction> quickActions();
    bool quickSaleAllowed() const;
    bool stockFixAllowed() const;
    bool userHasAnyRole(const QStringList &roles) const;
    ShopTaxSettings shopTax() const;
    bool promoActive(const Product &product) const;
    double chargedPrice(const Product &product) const;
    void openDayClose();
    void goToNewProduct(const std::optional<QString> &barcode);
    // Runs a screen action to its end: whatever it throws is reported and shown, never lost.
    QCoro::Task<> guarded(QCoro::Task<> action, QString where);
    QCoro::Task<> runPayment(PaymentModalOptions options);
    QCoro::Task<> runQuickSale();
    QCoro::Task<> runSheet(std::function<QCoro::Task<bool>(QWidget *)> sheet);
    QCoro::Task<> runStockFix(Product product);
    QCoro::Task<> runEditLooseLine(CartItem line);

    // --- keys (pos_screen_keys.cpp)
    bool routeShortcut(const QKeyEvent &event, bool hasLines);
    bool isTypingInForeignField() const;
    QStringList quickTenders() const;
    bool handleSearchKey(const QString &key);
    // The search field's text was typed; its search starts once the keys already waiting have
    // been handled, unless they show that a scanner typed it.
    void searchTyped();
    void startTypedSearch();
    // The first key of a burst was handled as a person's: what it changed is taken back.
    void takeBackLoneKey();
    bool handleCartKey(const QKeyEvent &event, const QString &key);
    void clearSearch();
    void setKeyboardQuantity(const QString &lineId, double quantity);
    void removeSelectedLine(const QString &lineId, qsizetype index);
    void enterCart();
    QCoro::Task<> confirmClearCart();

    // --- scans and adding (pos_screen_scan.cpp)
    // A burst that is a settable multiplier, typed into the search field in search mode.
    bool isTypedMultiplier(const QString &code) const;
    // A search that waited for a burst which was no scan starts with the field's text.
    void releaseHeldSearch();
    QCoro::Task<> processWedgeBarcode(QString code);
    QCoro::Task<> scanFromCamera(QString code);
    QCoro::Task<std::optional<Product>> findProductByBarcode(QString code);
    QCoro::Task<> offerBarcodeLink(QString code);
    QCoro::Task<> openLinkSheet(QString code);
    QCoro::Task<> handleLinkedProduct(SmartSuggestion suggestion);
    QCoro::Task<> handleLinkSheetRescan(QString code);
    QCoro::Task<> openNumpadFor(Product product);
    // The quantity the numpad gives for the product; none when it is dismissed or the till goes.
    QCoro::Task<std::optional<double>> askQuantity(SmartNumpadProduct entry);
    void handleAddToCart(const Product &product, std::optional<double> customQuantity);
    double availableFor(const Product &product) const;

    AppContext &_app;
    QPointer<Router> _router;
    const std::optional<QString> _addBarcode;
    AppAudio _audio;
    ProductProvider *_products;
    CartProvider *_cart;
    PosKeyboard *_keyboard;
    ObservedText *_linkBarcode;
    std::function<void()> _releaseCatalogue;
    QPointer<SyncEngine> _syncEngine;
    QMetaObject::Connection _recordedConnection;

    QString _posLayout = QStringLiteral("grid");
    QString _mobileView = QStringLiteral("grid");
    double _cartWidth = 0;
    bool _scannerOpen = false;
    bool _paymentOpen = false;
    bool _numpadOpen = false;
    bool _linkSheetOpen = false;
    bool _quickSaleOpen = false;
    std::optional<QString> _flashProductId;
    QTimer _flashTimer;
    std::optional<QString> _lookupBarcode;
    int _storeGeneration = 0;
    bool _shownOnce = false;
    QPointer<SmartLinkSheet> _linkSheet;
    // What the till's modes held before the first key of the latest burst (`burst`, the wedge
    // burst serial), for when that key turns out to be a scanner's.
    struct LoneKey
    {
        quint64 burst = 0;
        QString query;
        std::optional<QString> draft;
    };
    std::optional<LoneKey> _loneKey;
    // The burst under way when "*" made its number a multiplier; its keys are no scan.
    std::optional<quint64> _multiplierBurst;
    bool _searchStartPosted = false;
    // Typing into the search field during a burst started no search; a burst too short to be a
    // scan starts it when it settles.
    bool _searchHeld = false;

    PosSearchBar *_searchBar = nullptr;
    ProductGridSection *_grid = nullptr;
    // The arrangement's cart views, made anew with the body.
    QWidget *_cartHost = nullptr;
    DesktopCartSidebar *_sidebar = nullptr;
    CartResizeHandle *_resizeHandle = nullptr;
    HeldCartsRail *_heldRail = nullptr;
    FloatingCartButton *_floatingCart = nullptr;
    std::optional<double> _dragCartWidth;
    QString _builtLayout;
    QWidget *_productPane = nullptr;
    QBoxLayout *_body = nullptr;
    ScanningOverlay *_scanningOverlay = nullptr;
    BarcodeLookupOverlay *_lookupOverlay = nullptr;
    ScannerPortal *_scannerPortal = nullptr;
    bool _builtDesktop = true;
};

} // namespace corvanta
