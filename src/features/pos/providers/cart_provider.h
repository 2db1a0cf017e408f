#pragma once

#include "core/shop/sale_tax.h"
#include "features/pos/utils/parked_cart.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

#include <limits>
#include <optional>

namespace corvanta {

class Clock;
class Preferences;

// A catalogue product going into the active cart.
struct CartProductInput
{
    QString productId;
    QString productName;
    // The price charged: the promotion price when one applies.
    double unitPrice = 0;
    // The regular selling price while a promotion price is charged.
    std::optional<double> originalUnitPrice = std::nullopt;
    double costPrice = 0;
    double quantity = 1;
    double stock = std::numeric_limits<double>::infinity();
    QString unit;
    bool isLooseGood = false;
    double taxRate = 0;
    std::optional<QString> imageUrl = std::nullopt;
};

// One open cart as the cart tabs show it.
struct CartSummary
{
    QString id;
    std::optional<QString> label;
    // Tab position from 1.
    int number = 0;
    double itemCount = 0;
    double total = 0;
    bool isActive = false;

    friend bool operator==(const CartSummary &, const CartSummary &) = default;
};

// The till's carts: up to three open carts, one active and the others held in their tabs, with
// one tax mode for all. Every change is kept in the preferences as a draft, so that an
// interrupted sale survives closing the sale screen or the program; the draft of the same store
// comes back when the next provider is made. Notifies with `changed`.
class CartProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxCarts = 3;
    static constexpr double kMaxQuantity = 10000;
    inline static const QString kQuickUnit = QStringLiteral("pcs");
    inline static const QString kRecentPreference = QStringLiteral("pos_recent_product_ids");
    static constexpr int kRecentCount = 6;
    // The longest a change of the carts waits before the draft holds it: the next turn of the
    // event loop, so that an interrupted sale loses no change.
    static constexpr std::chrono::milliseconds kDraftDelay{0};

    // Restores the draft of the active store and the recently sold products.
    CartProvider(Preferences &preferences, const Clock &clock, QObject *parent = nullptr);
    // Writes a draft change that is still waiting.
    ~CartProvider() override;

    // --- lines of the active cart
    // Quantities are kept to 3 decimals and at most kMaxQuantity; a quantity that comes to 0 or
    // less adds nothing. A product has one line: adding it again adds to that line's quantity and
    // takes the new tax rate, stock and loose-goods flag, while price, name and unit stay.
    void addItem(const CartProductInput &product);
    // A line without a catalogue product, quantity 1; a price that comes to 0 cents or less adds
    // nothing.
    void addQuickItem(const QString &name, double price, double taxRate);
    // A quantity that comes to 0 or less (3 decimals) removes the line.
    void updateQuantity(const QString &lineId, double quantity);
    void removeItem(const QString &lineId);
    void syncLineStock(const QString &productId, double stock);
    // New stock figures for the product lines of every open cart.
    void syncStockFromCatalog(const QHash<QString, double> &stockById);
    // Kept within 0 and the subtotal as given; the totals apply it to the cent.
    void setDiscount(double amount);
    void setTaxMode(TaxMode mode);

    // --- carts
    // Parks the active cart and opens an empty one; nothing with kMaxCarts open.
    void newCart();
    void switchCart(const QString &cartId);
    // The only cart is emptied in place; closing the active cart activates the tab before it.
    void closeCart(const QString &cartId);
    // One empty cart with a new id; the draft is removed.
    void resetAllCarts();

    // --- reads
    const QList<CartItem> &items() const { return _items; }
    QStringList lineIds() const;
    bool isEmpty() const { return _items.isEmpty(); }
    double itemCount() const;
    // The goods value in cents, as the totals count it.
    double subtotal() const { return totals().subtotal; }
    SaleTaxResult totals() const;
    double total() const { return totals().total; }
    double taxTotal() const { return totals().taxTotal; }
    std::optional<CartItem> itemFor(const QString &lineId) const;
    double getQuantity(const QString &productId) const;
    const QStringList &cartOrder() const { return _cartOrder; }
    int cartCount() const { return int(_cartOrder.size()); }
    QList<CartSummary> cartSummaries() const;
    // No open cart, active or held, has a line.
    bool isCounterEmpty() const;
    // The products of every open cart's lines, for their stock figures.
    QStringList cartProductIds() const;

    const QString &activeCartId() const { return _activeCartId; }
    double discount() const { return _discount; }
    const std::optional<QString> &customerId() const { return _customerId; }
    const std::optional<QString> &label() const { return _label; }
    qint64 createdAt() const { return _createdAt; }
    TaxMode taxMode() const { return _taxMode; }

    // --- recently sold products, newest first
    const QStringList &recentProductIds() const { return _recentProductIds; }
    // After a sale, with the product ids of its lines in line order.
    void addRecentProducts(const QStringList &productIds);

Q_SIGNALS:
    void changed();

private:
    void commit();
    void saveDraft();
    void writeDraft();
    void restoreDraft();
    void loadRecentProducts();
    qint64 nowMs() const;

    ParkedCart snapshotActive() const;
    void becomeCart(const QString &cartId, const ParkedCart &cart);
    void becomeEmpty(const QString &cartId);
    QList<OpenCart> openCarts() const;
    qsizetype indexOfLine(const QString &lineId) const;
    qsizetype indexOfProduct(const QString &productId) const;

    Preferences &_preferences;
    const Clock &_clock;

    QList<CartItem> _items;
    double _discount = 0;
    std::optional<QString> _customerId;
    TaxMode _taxMode = TaxMode::none;
    QString _activeCartId;
    std::optional<QString> _label;
    qint64 _createdAt = 0;
    // Every open cart but the active one.
    QHash<QString, ParkedCart> _parked;
    // Every open cart in tab order, the active one included.
    QStringList _cartOrder;
    QStringList _recentProductIds;
    // A draft write is due; it writes the carts as they are when it runs.
    bool _draftPending = false;
    QTimer _draftTimer;
};

} // namespace corvanta
