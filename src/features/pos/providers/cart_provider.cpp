/*
 * Holds the state of the open carts and keeps a draft of it in the preferences. The active cart
 * lives unpacked in the member fields and the others lie in _parked; snapshotActive and becomeCart
 * move a cart between the two forms, and _cartOrder gives the tab order. Changes to carts end in
 * commit, which notifies listeners and schedules one draft write on a zero-delay timer. The
 * constructor reads the draft back, and the destructor writes a change still waiting. Recently
 * sold products are a separate list with its own preference.
 */
#include "features/pos/providers/cart_provider.h"

#include "core/observability/error_reporter.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/services/active_store.h"
#include "core/shop/money.h"
#include "domain/json_reader.h"
#include "domain/quantity.h"
#include "features/pos/data/cart_draft.h"
#include "features/pos/utils/cart_totals.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

namespace corvanta {

namespace {

QString newCartId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Never reset while the program runs, so that two quick lines made in one millisecond differ.
QString nextQuickLineId(qint64 nowMs)
{
    static quint64 sequence = 0;
    ++sequence;
    // The count restarts with the program, so the time part keeps new ids apart from those of
    // quick lines restored from a draft.
    return QStringLiteral("quick-") + QString::number(nowMs) + u'-' + QString::number(sequence);
}

// The lines with the new stock figures, or nothing when no figure differs.
std::optional<QList<CartItem>> repoint(const QList<CartItem> &lines,
                                       const QHash<QString, double> &stockById)
{
    std::optional<QList<CartItem>> changed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CartItem &line = lines[i];
        if (!line.productId)
            continue;
        const auto stock = stockById.constFind(*line.productId);
        if (stock == stockById.cend() || *stock == line.stock)
            continue;
        // The list is copied only at the first difference, and later differences go into that same
        // copy. Positions match because lines are neither added nor removed.
        if (!changed)
            changed = lines;
        (*changed)[i] = line.copyWith({.stock = *stock});
    }
    return changed;
}

} // namespace

// Members are initialised in the order the class declares them: nowMs() needs _clock, and
// _cartOrder needs _activeCartId, so those must stay declared earlier.
CartProvider::CartProvider(Preferences &preferences, const Clock &clock, QObject *parent)
    : QObject(parent)
    , _preferences(preferences)
    , _clock(clock)
    , _activeCartId(newCartId())
    , _createdAt(nowMs())
    , _cartOrder{_activeCartId}
{
    _draftTimer.setSingleShot(true);
    _draftTimer.setInterval(kDraftDelay);
    connect(&_draftTimer, &QTimer::timeout, this, &CartProvider::writeDraft);
    loadRecentProducts();
    // Comes last, as it replaces the fresh cart made above and passes that cart's id on for drafts
    // of the older form.
    restoreDraft();
}

CartProvider::~CartProvider()
{
    // The timer cannot fire once the object is gone, so a waiting change is written directly.
    if (_draftPending)
        writeDraft();
}

qint64 CartProvider::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(_clock.now().time_since_epoch())
        .count();
}

// --- lines

void CartProvider::addItem(const CartProductInput &product)
{
    const double quantity = roundQuantity(product.quantity);
    // Rounding comes first, so 0.0004 counts as 0 and is turned away. The negated test also
    // rejects NaN.
    if (!(quantity > 0))
        return;
    const qsizetype index = indexOfProduct(product.productId);
    if (index < 0) {
        CartItem line;
        // The product id doubles as the line id, which works because a product has one line per
        // cart; quick lines get ids of their own.
        line.lineId = product.productId;
        line.productId = product.productId;
        line.productName = product.productName;
        line.imageUrl = product.imageUrl;
        line.unitPrice = product.unitPrice;
        line.originalUnitPrice = product.originalUnitPrice;
        line.costPrice = product.costPrice;
        line.quantity = std::min(quantity, kMaxQuantity);
        line.stock = product.stock;
        line.unit = product.unit;
        line.isLooseGood = product.isLooseGood;
        line.taxRate = product.taxRate;
        _items.append(line);
    } else {
        const CartItem &line = _items[index];
        // The sum is rounded again, since adding decimals such as 0.1 and 0.2 leaves binary
        // residue, and then capped: 9999.5 plus 1 gives 10000.
        _items[index] = line.copyWith({
            .quantity = std::min(roundQuantity(line.quantity + quantity), kMaxQuantity),
            .stock = product.stock,
            .isLooseGood = product.isLooseGood,
            .taxRate = product.taxRate,
        });
    }
    commit();
}

void CartProvider::addQuickItem(const QString &name, double price, double taxRate)
{
    const double unitPrice = toMoney(price);
    if (!(unitPrice > 0))
        return;
    CartItem line;
    line.lineId = nextQuickLineId(nowMs());
    line.productName = name;
    line.unitPrice = unitPrice;
    line.quantity = 1;
    line.unit = kQuickUnit;
    line.taxRate = taxRate;
    _items.append(line);
    commit();
}

void CartProvider::updateQuantity(const QString &lineId, double quantity)
{
    const double rounded = roundQuantity(quantity);
    // The test is made on the rounded value, so 0.0004 removes the line while 0.001 keeps it.
    if (!(rounded > 0)) {
        removeItem(lineId);
        return;
    }
    const qsizetype index = indexOfLine(lineId);
    if (index < 0)
        return;
    _items[index] = _items[index].copyWith({.quantity = std::min(rounded, kMaxQuantity)});
    commit();
}

void CartProvider::removeItem(const QString &lineId)
{
    _items.removeIf([&lineId](const CartItem &line) { return line.lineId == lineId; });
    commit();
}

void CartProvider::syncLineStock(const QString &productId, double stock)
{
    const qsizetype index = indexOfProduct(productId);
    if (index < 0)
        return;
    _items[index] = _items[index].copyWith({.stock = stock});
    commit();
}

void CartProvider::syncStockFromCatalog(const QHash<QString, double> &stockById)
{
    if (stockById.isEmpty())
        return;
    bool changed = false;
    // The active lines are handled apart from the parked carts because _parked does not contain
    // the active cart.
    if (auto lines = repoint(_items, stockById)) {
        _items = *std::move(lines);
        changed = true;
    }
    for (ParkedCart &cart : _parked) {
        if (auto lines = repoint(cart.items, stockById)) {
            cart.items = *std::move(lines);
            changed = true;
        }
    }
    // One commit covers the carts together, and unchanged figures cause neither a signal nor a
    // draft write.
    if (changed)
        commit();
}

// With a subtotal of 320, an amount of 500 is stored as 320 and -5 as 0.
void CartProvider::setDiscount(double amount)
{
    // Also catches an amount that is not a number.
    _discount = amount > 0 ? std::min(amount, subtotal()) : 0;
    commit();
}

void CartProvider::setTaxMode(TaxMode mode)
{
    if (mode == _taxMode)
        return;
    _taxMode = mode;
    // Only the signal is sent, without commit, because the draft does not hold the tax mode.
    Q_EMIT changed();
}

// --- carts

void CartProvider::newCart()
{
    if (_cartOrder.size() >= kMaxCarts)
        return;
    // The active cart must be parked before becomeEmpty overwrites the fields it lives in.
    _parked.insert(_activeCartId, snapshotActive());
    const QString id = newCartId();
    _cartOrder.append(id);
    becomeEmpty(id);
    commit();
}

void CartProvider::switchCart(const QString &cartId)
{
    if (cartId == _activeCartId)
        return;
    if (!_parked.contains(cartId))
        return;
    // The target leaves _parked as the old active cart enters it, so the map again holds just the
    // inactive carts. The tab order is untouched.
    const ParkedCart target = _parked.take(cartId);
    _parked.insert(_activeCartId, snapshotActive());
    becomeCart(cartId, target);
    commit();
}

void CartProvider::closeCart(const QString &cartId)
{
    const qsizetype index = _cartOrder.indexOf(cartId);
    if (index < 0)
        return;
    // The last cart keeps its id and its tab, so there is an active cart at all times.
    if (_cartOrder.size() == 1) {
        _items.clear();
        _discount = 0;
        _customerId.reset();
        _label.reset();
    } else {
        _cartOrder.removeAt(index);
        _parked.remove(cartId);
        if (cartId == _activeCartId) {
            // The index is from before the removal: closing tab 2 of 0 to 2 activates 1, and
            // closing tab 0 activates the cart that has moved into its place.
            const QString next = _cartOrder.at(std::max<qsizetype>(0, index - 1));
            becomeCart(next, _parked.take(next));
        }
    }
    commit();
}

void CartProvider::resetAllCarts()
{
    _parked.clear();
    const QString id = newCartId();
    _cartOrder = {id};
    becomeEmpty(id);
    commit();
}

ParkedCart CartProvider::snapshotActive() const
{
    return {_label, _createdAt, _items, _discount, _customerId};
}

void CartProvider::becomeCart(const QString &cartId, const ParkedCart &cart)
{
    _items = cart.items;
    _discount = cart.discount;
    _customerId = cart.customerId;
    _label = cart.label;
    _createdAt = cart.createdAt;
    _activeCartId = cartId;
}

void CartProvider::becomeEmpty(const QString &cartId)
{
    // The remaining fields take the defaults of ParkedCart; only the creation time has to be
    // given.
    becomeCart(cartId, ParkedCart{.createdAt = nowMs()});
}

// --- reads

QStringList CartProvider::lineIds() const
{
    QStringList ids;
    ids.reserve(_items.size());
    for (const CartItem &line : _items)
        ids.append(line.lineId);
    return ids;
}

double CartProvider::itemCount() const
{
    return cartItemCount(_items);
}

SaleTaxResult CartProvider::totals() const
{
    return cartTotals(_items, _taxMode, _discount);
}

std::optional<CartItem> CartProvider::itemFor(const QString &lineId) const
{
    const qsizetype index = indexOfLine(lineId);
    return index < 0 ? std::nullopt : std::optional(_items[index]);
}

double CartProvider::getQuantity(const QString &productId) const
{
    const qsizetype index = indexOfProduct(productId);
    return index < 0 ? 0 : _items[index].quantity;
}

QList<CartSummary> CartProvider::cartSummaries() const
{
    QList<CartSummary> summaries;
    const QList<OpenCart> carts = openCarts();
    for (qsizetype i = 0; i < carts.size(); ++i) {
        const ParkedCart &cart = carts[i].cart;
        // Each cart is totalled with its own discount but with the one tax mode they share.
        summaries.append({carts[i].id, cart.label, int(i + 1), cartItemCount(cart.items),
                          cartTotal(cart.items, _taxMode, cart.discount),
                          carts[i].id == _activeCartId});
    }
    return summaries;
}

bool CartProvider::isCounterEmpty() const
{
    return _items.isEmpty() &&
           std::all_of(_parked.cbegin(), _parked.cend(),
                       [](const ParkedCart &cart) { return cart.items.isEmpty(); });
}

QStringList CartProvider::cartProductIds() const
{
    // The set merges a product that lies in several carts; the resulting ids come in no particular
    // order.
    QSet<QString> ids;
    for (const OpenCart &open : openCarts()) {
        for (const CartItem &line : open.cart.items) {
            if (line.productId)
                ids.insert(*line.productId);
        }
    }
    return ids.values();
}

QList<OpenCart> CartProvider::openCarts() const
{
    QList<OpenCart> carts;
    carts.reserve(_cartOrder.size());
    for (const QString &id : _cartOrder)
        carts.append({id, id == _activeCartId ? snapshotActive() : _parked.value(id)});
    return carts;
}

qsizetype CartProvider::indexOfLine(const QString &lineId) const
{
    const auto found =
        std::find_if(_items.cbegin(), _items.cend(),
                     [&lineId](const CartItem &line) { return line.lineId == lineId; });
    return found == _items.cend() ? -1 : found - _items.cbegin();
}

qsizetype CartProvider::indexOfProduct(const QString &productId) const
{
    // A quick line has no product id, and an empty optional never equals a string, so it is never
    // found here.
    const auto found =
        std::find_if(_items.cbegin(), _items.cend(),
                     [&productId](const CartItem &line) { return line.productId == productId; });
    return found == _items.cend() ? -1 : found - _items.cbegin();
}

// --- draft

void CartProvider::commit()
{
    // Listeners run before the draft is scheduled, and a change they make in turn shares the same
    // pending write.
    Q_EMIT changed();
    saveDraft();
}

void CartProvider::saveDraft()
{
    // The changes of one turn of the event loop (a scan and what follows it) cost one write: the
    // one due writes the carts of the latest change, which is all the draft keeps.
    if (_draftPending)
        return;
    _draftPending = true;
    _draftTimer.start();
}

void CartProvider::writeDraft()
{
    if (!_draftPending)
        return;
    // Cleared before the attempt: if the write fails, the next change can schedule another one,
    // which a flag left set would block.
    _draftPending = false;
    try {
        const QList<OpenCart> carts = openCarts();
        const bool hasLines = std::any_of(carts.cbegin(), carts.cend(), [](const OpenCart &open) {
            return !open.cart.items.isEmpty();
        });
        // Without a line in any cart there is nothing to bring back, so the stored draft is
        // removed; this is how resetAllCarts gets rid of it.
        if (!hasLines) {
            _preferences.remove(CartDraft::kPreference);
            return;
        }
        const QByteArray document =
            CartDraft::write(activeStoreId(_preferences), _clock.now(), _activeCartId, carts);
        _preferences.setString(CartDraft::kPreference, QString::fromUtf8(document));
    } catch (...) {
        // The previous draft stays and the next change tries again: the draft only spares the
        // cashier retyping, so its failures are not reported.
    }
}

void CartProvider::restoreDraft()
{
    const std::optional<QString> text = _preferences.getString(CartDraft::kPreference);
    if (!text)
        return;
    try {
        const JsonValue decoded = parseJson(text->toUtf8());
        if (!decoded.isMap())
            return;
        const JsonObject document = decoded.toMap();
        const std::optional<QString> savedAtText = JsonReader::strOrNull(document, "savedAt");
        const std::optional<Instant> savedAt =
            savedAtText ? parseIsoInstant(*savedAtText) : std::nullopt;
        // A draft is dropped if it belongs to another store, has no readable time or is older than
        // kMaxAge: one saved at 08:00 returns at 20:00 but not at 20:01. Two absent store ids
        // count as equal.
        if (JsonReader::strOrNull(document, "storeId") != activeStoreId(_preferences) || !savedAt ||
            _clock.now() - *savedAt > CartDraft::kMaxAge) {
            _preferences.remove(CartDraft::kPreference);
            return;
        }
        // Reading, which can throw, is finished before the fields are touched, so a bad draft
        // leaves the fresh cart whole.
        QList<OpenCart> carts = CartDraft::readCarts(document, _activeCartId, nowMs());
        if (carts.isEmpty())
            return;
        const std::optional<QString> wanted = JsonReader::strOrNull(document, "activeCartId");
        auto active = std::find_if(carts.begin(), carts.end(),
                                   [&wanted](const OpenCart &open) { return open.id == wanted; });
        // An active id that is missing or matches no cart falls back to the first tab.
        if (active == carts.end())
            active = carts.begin();
        // Every cart of the draft returns, empty ones too: a cart left out would lose its lines.
        const OpenCart activeCart = *active;
        _parked.clear();
        _cartOrder.clear();
        for (const OpenCart &open : carts) {
            _cartOrder.append(open.id);
            if (open.id != activeCart.id)
                _parked.insert(open.id, open.cart);
        }
        becomeCart(activeCart.id, activeCart.cart);
        // Only the signal is sent: the preferences already hold these carts, and a rewrite would
        // renew savedAt and so extend the draft's life.
        Q_EMIT changed();
    } catch (...) {
        // An unreadable draft restores nothing, says nothing and stays until the next change
        // replaces it.
    }
}

// --- recently sold products

void CartProvider::loadRecentProducts()
{
    _recentProductIds = _preferences.getStringList(kRecentPreference).value_or(QStringList{});
}

void CartProvider::addRecentProducts(const QStringList &productIds)
{
    QStringList fresh;
    for (const QString &id : productIds) {
        if (!fresh.contains(id))
            fresh.append(id);
    }
    QStringList recent = fresh;
    for (const QString &id : std::as_const(_recentProductIds)) {
        if (!fresh.contains(id))
            recent.append(id);
    }
    // With A to F stored, a sale of G and B gives G, B, A, C, D, E. A sale of eight different
    // products keeps all eight, as the limit grows to the size of the sale.
    _recentProductIds = recent.mid(0, std::max<qsizetype>(kRecentCount, fresh.size()));
    // The list in memory is already updated, so a failed save costs only its return at the next
    // start; unlike a draft failure, it is reported.
    try {
        _preferences.setStringList(kRecentPreference, _recentProductIds);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("CartProvider.recent"));
    }
    Q_EMIT changed();
}

} // namespace corvanta
