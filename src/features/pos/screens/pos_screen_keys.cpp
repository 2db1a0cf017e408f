// The till's one key handler: shortcuts first, then the wedge scanner, then the search and cart
// modes of the till keyboard.
#include "features/pos/screens/pos_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/focus_utils.h"
#include "core/keyboard/key_matcher.h"
#include "core/keyboard/modal_tracker.h"
#include "core/keyboard/shortcut_table.h"
#include "core/providers/auth_provider.h"
#include "core/router/route_access.h"
#include "core/shop/money.h"
#include "core/shop/money_format.h"
#include "core/shop/tenders.h"
#include "core/shop/units.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "domain/quantity.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace corvanta {

// Decides what a key press does at the till. wedgeKeyHandler() asks shouldIgnoreWedgeKey() whether
// the keyboard belongs to something else, offers the key to routeShortcut(), feeds it to the wedge
// scanner, and then hands it to handleCartKey() or handleSearchKey(), by the mode PosKeyboard
// holds. The first key of a scan looks like a person's, so it takes effect at once, and the
// snapshot in _loneKey lets takeBackLoneKey() undo it when a burst follows. Typed searches wait
// through searchTyped() and _searchHeld for the same reason. A handler that returns true has used
// up the key.
bool PosScreen::shouldIgnoreWedgeKey() const
{
    if (_paymentOpen || _numpadOpen || _quickSaleOpen)
        return true;
    // Digits and Enter typed into another text field belong to that field, so neither the
    // shortcuts nor the scanner may see them.
    if (isTypingInForeignField())
        return true;
    // The link sheet takes scans of its own: keys still reach the till while it is open.
    return isModalOpen() && !_linkSheetOpen;
}

bool PosScreen::showWedgeOverlay() const
{
    return !isTextInputFocused();
}

bool PosScreen::isTypingInForeignField() const
{
    QWidget *focus = QApplication::focusWidget();
    // The search field is exempt because its keys are handled here. A null focus widget means that
    // nothing is being typed into.
    return focus && focus != searchField() && isTextInputFocused();
}

QStringList PosScreen::quickTenders() const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    return tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::quickPay);
}

// Keys used up before handleWedgeKey() stay out of the scanner's burst, so a shortcut cannot end
// up inside a scanned code.
bool PosScreen::wedgeKeyHandler(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || !isVisible())
        return false;
    if (shouldIgnoreWedgeKey())
        return false;
    const bool hasLines = !_cart->isEmpty();
    if (routeShortcut(event, hasLines))
        return true;
    if (!_keyboard->inCart() && matchesShortcut(event, "toCart")) {
        const bool tab = event.key() == Qt::Key_Tab;
        // Tab leads into the cart from the search field alone; elsewhere it falls through to the
        // code below. With an empty cart the key is still used up, so Tab does not move the focus
        // away.
        if (!tab || searchField()->hasFocus()) {
            if (hasLines)
                enterCart();
            return true;
        }
    }
    // A number and "*" set the multiplier however fast they were typed: a scanner sends no "*",
    // and the number's keys are no scan.
    if (!_keyboard->inCart() && searchField()->hasFocus() && !isChordModifierHeld(event) &&
        keyOf(event) == QLatin1String("*") && handleSearchKey(keyOf(event))) {
        // With serial 7 stored here, the end of the burst moves the serial to 8, and onWedgeScan()
        // drops the burst because 7 + 1 is 8.
        _multiplierBurst = wedgeBurstSerial();
        return true;
    }
    // Both values are read before handleWedgeKey(), which can start a burst, and before the modes
    // below change the query or the draft. Read later, they would no longer show the till as it
    // was before this key.
    const bool burstBefore = wedgeBurstUnderWay();
    LoneKey before{wedgeBurstSerial(), _products->query(), _keyboard->draft()};
    handleWedgeKey(event);
    // Auto-repeats and chords go on to the modes even during a burst, so a held arrow key keeps
    // moving the selection.
    if (wedgeBurstUnderWay() && !event.isAutoRepeat() && !isChordModifierHeld(event)) {
        if (!burstBefore)
            takeBackLoneKey();
        // A scanner's keys are the scan's alone. In the search field they still type (its search
        // waits for the scan, which clears the field); anywhere else they go no further.
        return !searchField()->hasFocus();
    }
    // Later keys under the same serial leave the snapshot alone, so it keeps the state from before
    // the first one. The serial is read again because handleWedgeKey() may have moved it on.
    if (!_loneKey || _loneKey->burst != wedgeBurstSerial()) {
        before.burst = wedgeBurstSerial();
        _loneKey = std::move(before);
    }
    const QString key = keyOf(event);
    if (_keyboard->inCart()) {
        if (handleCartKey(event, key))
            return true;
    } else if (searchField()->hasFocus() && handleSearchKey(key)) {
        return true;
    }
    if (isChordModifierHeld(event))
        return false;
    // Arrows and Tab that no mode used are swallowed, as Qt would otherwise move the keyboard
    // focus with them.
    return key == QLatin1String("arrowup") || key == QLatin1String("arrowdown") ||
           key == QLatin1String("tab");
}

// The first match wins, and it uses up the key even when its action is not possible now, such as
// paying with an empty cart. Otherwise the key would go on to the scanner and the modes.
bool PosScreen::routeShortcut(const QKeyEvent &event, bool hasLines)
{
    for (int n = 1; n <= 3; ++n) {
        if (!matchesKeys(event, shortcutSpec(QStringLiteral("tender%1").arg(n)).keys))
            continue;
        const QStringList tenders = quickTenders();
        // Tenders count from 1 and the list from 0: the second shortcut pays with tenders.at(1),
        // and does nothing when there is one tender.
        if (hasLines && n <= tenders.size())
            openPayment({.quickPayMethod = tenders.at(n - 1)});
        return true;
    }
    if (matchesShortcut(event, "focusSearch")) {
        focusSearch();
        return true;
    }
    for (int n = 1; n <= 3; ++n) {
        if (!matchesKeys(event, shortcutSpec(QStringLiteral("cart%1").arg(n)).keys))
            continue;
        const QStringList order = _cart->cartOrder();
        // Choosing the cart already in use changes nothing, so the cart mode and its selected line
        // stay as they are.
        if (n <= order.size() && order.at(n - 1) != _cart->activeCartId()) {
            _keyboard->leaveCart();
            _cart->switchCart(order.at(n - 1));
        }
        return true;
    }
    if (matchesShortcut(event, "newCart")) {
        if (_cart->cartCount() < CartProvider::kMaxCarts) {
            _keyboard->leaveCart();
            _cart->newCart();
        }
        return true;
    }
    if (matchesShortcut(event, "pay") || matchesShortcut(event, "customer")) {
        if (hasLines) {
            _keyboard->leaveCart();
            // Both shortcuts open the same payment; onCustomer tells it which of them was pressed.
            openPayment({.onCustomer = matchesShortcut(event, "customer")});
        }
        return true;
    }
    if (matchesShortcut(event, "quickSale")) {
        if (quickSaleAllowed())
            openQuickSale();
        return true;
    }
    if (matchesShortcut(event, "quickExpense")) {
        if (userHasAnyRole({QStringLiteral("OWNER"), QStringLiteral("ADMIN")}))
            openQuickExpense();
        return true;
    }
    if (matchesShortcut(event, "receive")) {
        if (userHasAnyRole(
                {QStringLiteral("OWNER"), QStringLiteral("ADMIN"), QStringLiteral("CASHIER")}))
            openReceive();
        return true;
    }
    if (matchesShortcut(event, "discountMode")) {
        if (_keyboard->onToggleDiscountMode)
            _keyboard->onToggleDiscountMode();
        return true;
    }
    if (matchesShortcut(event, "discount")) {
        _keyboard->leaveCart();
        if (_keyboard->onFocusDiscount)
            _keyboard->onFocusDiscount();
        return true;
    }
    if (matchesShortcut(event, "dayClose")) {
        // Day close needs the access of the reports route. With no signed-in user the check is
        // made as for a cashier.
        const std::optional<UserInfo> &user = _app.auth->user();
        const QStringList roles =
            user ? roleWires(user->roles()) : QStringList{QStringLiteral("CASHIER")};
        if (canAccessRoute(u"/reports", roles))
            openDayClose();
        return true;
    }
    if (matchesShortcut(event, "clearCart")) {
        if (hasLines)
            guarded(confirmClearCart(), QStringLiteral("PosScreen.clearCart"));
        return true;
    }
    return false;
}

// --- search mode

bool PosScreen::handleSearchKey(const QString &key)
{
    // Returning false leaves the key to the line edit. That is how letters get typed, and also a
    // "*" after text that is no multiplier.
    const ProductResults &shown = _products->products();
    const QString text = searchField()->text().trimmed();
    if (key == QLatin1String("arrowdown") || key == QLatin1String("arrowup")) {
        if (shown.isEmpty())
            return false;
        const std::optional<QString> &id = _keyboard->highlightProductId();
        // Without a highlight the index is -1, so Down gives row 0, and Up, clamped from -2, gives
        // row 0 too. At the last row Down stays where it is.
        qsizetype index = id ? shown.rowOf(*id) : -1;
        index = key == QLatin1String("arrowdown") ? std::min(index + 1, shown.size() - 1)
                                                  : std::max<qsizetype>(index - 1, 0);
        _keyboard->setHighlightProductId(shown.at(index).id);
        return true;
    }
    if (key == QLatin1String("enter")) {
        if (text.isEmpty() || shown.isEmpty())
            return false;
        const std::optional<QString> &id = _keyboard->highlightProductId();
        // With no highlight, or one that has left the results, this is -1 and Enter takes the
        // first row.
        const qsizetype highlighted = id ? shown.rowOf(*id) : -1;
        // Copied: adding changes the list.
        const Product chosen = shown.at(std::max<qsizetype>(highlighted, 0));
        addWithPending(chosen);
        clearSearch();
        return true;
    }
    if (key == QLatin1String("*")) {
        const std::optional<double> value = PosKeyboard::multiplierOf(text);
        if (!value)
            return false;
        // A number that reads as a multiplier but may not be set is cleared from the field, and
        // the pending quantity stays as it was.
        if (PosKeyboard::isSettableMultiplier(*value))
            _keyboard->setPendingQty(value);
        clearSearch();
        return true;
    }
    if (key == QLatin1String("escape")) {
        // The untrimmed text is tested too, so a field holding just spaces is emptied first. A
        // pending multiplier then needs a second Escape.
        if (!text.isEmpty() || !searchField()->text().isEmpty()) {
            clearSearch();
            return true;
        }
        if (_keyboard->pendingQty()) {
            _keyboard->setPendingQty(std::nullopt);
            return true;
        }
    }
    return false;
}

void PosScreen::clearSearch()
{
    searchField()->clear();
    // A search still waiting for a burst is dropped with the text it was to look for.
    _searchHeld = false;
    _products->setSearchQuery(QString());
    _keyboard->setHighlightProductId(std::nullopt);
}

void PosScreen::searchTyped()
{
    // Several edits before the event loop runs share one queued call, which reads the field's text
    // when it starts.
    if (std::exchange(_searchStartPosted, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _searchStartPosted = false;
            startTypedSearch();
        },
        Qt::QueuedConnection);
}

void PosScreen::startTypedSearch()
{
    // During a burst the search is held; onWedgeScan() or processWedgeBarcode() later releases or
    // drops it.
    _searchHeld = wedgeBurstUnderWay();
    if (!_searchHeld)
        _products->setSearchQuery(searchField()->text());
}

void PosScreen::takeBackLoneKey()
{
    // In cart mode, the first digit of a scan goes into the draft of the selected line. When the
    // second key shows a burst, the draft returns to what it was. The snapshot is used once, and
    // one from another burst is ignored.
    const std::optional<LoneKey> lone = std::exchange(_loneKey, std::nullopt);
    if (!lone || lone->burst != wedgeBurstSerial())
        return;
    if (_products->query() != lone->query)
        _products->setSearchQuery(lone->query);
    _keyboard->setDraft(lone->draft);
}

// --- cart mode

void PosScreen::enterCart()
{
    const QList<CartItem> &items = _cart->items();
    if (items.isEmpty())
        return;
    // The focus moves to the screen itself, so that no text input holds it and digits reach
    // handleCartKey() instead of the search field.
    searchField()->clearFocus();
    setFocus(Qt::OtherFocusReason);
    const std::optional<QString> &selected = _keyboard->lineId();
    // A line selected earlier is taken up again if the cart still has it; otherwise the last line
    // is chosen.
    const bool stillThere = selected && _cart->itemFor(*selected).has_value();
    _keyboard->enterCart(stillThere ? *selected : items.last().lineId);
}

bool PosScreen::handleCartKey(const QKeyEvent &event, const QString &key)
{
    // This copy keeps `line` below valid while the branches change or remove lines in the cart.
    const QList<CartItem> items = _cart->items();
    qsizetype index = -1;
    if (const std::optional<QString> &selected = _keyboard->lineId()) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).lineId == *selected)
                index = i;
        }
    }
    // The selected line may have gone. The key then acts on the last line, or goes back to the
    // search when the cart is empty.
    if (index < 0) {
        if (items.isEmpty()) {
            focusSearch();
            return true;
        }
        index = items.size() - 1;
        _keyboard->selectLine(items.last().lineId);
    }
    const CartItem &line = items.at(index);
    const double step = line.isLooseGood ? stepFor(line.unit) : 1;
    const std::optional<QString> draft = _keyboard->draft();

    if (key == QLatin1String("arrowdown") || key == QLatin1String("arrowup") ||
        key == QLatin1String("home") || key == QLatin1String("end")) {
        qsizetype next = key == QLatin1String("home")        ? 0
                         : key == QLatin1String("end")       ? items.size() - 1
                         : key == QLatin1String("arrowdown") ? std::min(index + 1, items.size() - 1)
                                                             : std::max<qsizetype>(index - 1, 0);
        _keyboard->selectLine(items.at(next).lineId);
        return true;
    }
    if (key == QLatin1String("+") || key == QLatin1String("=")) {
        setKeyboardQuantity(line.lineId, roundQuantity(line.quantity + step));
        return true;
    }
    if (key == QLatin1String("-")) {
        const double next = roundQuantity(line.quantity - step);
        // One piece less than 1 is 0, which removes the line instead of leaving it with no
        // quantity. Lowering needs no check against the upper limit, so this skips
        // setKeyboardQuantity().
        if (next <= 0)
            removeSelectedLine(line.lineId, index);
        else
            _cart->updateQuantity(line.lineId, next);
        return true;
    }
    if (key == QLatin1String("enter")) {
        // The draft has three states. With text, Enter applies the number and closes the draft;
        // "0" or a lone "." closes it and changes nothing. An empty draft just closes. With none,
        // Enter opens the numpad for loose goods and an empty draft for the rest.
        if (draft && !draft->isEmpty()) {
            bool readable = false;
            const double value = draft->toDouble(&readable);
            _keyboard->setDraft(std::nullopt);
            if (readable && value > 0)
                setKeyboardQuantity(line.lineId, roundQuantity(value));
        } else if (draft) {
            _keyboard->setDraft(std::nullopt);
        } else if (line.isLooseGood) {
            editLooseLine(line);
        } else {
            _keyboard->setDraft(QString());
        }
        return true;
    }
    if (key == QLatin1String("backspace")) {
        // With draft "12", Backspace gives "1", then an empty draft, then none; the next press
        // removes the line.
        if (!draft)
            removeSelectedLine(line.lineId, index);
        else if (!draft->isEmpty())
            _keyboard->setDraft(draft->left(draft->size() - 1));
        else
            _keyboard->setDraft(std::nullopt);
        return true;
    }
    if (key == QLatin1String("delete")) {
        removeSelectedLine(line.lineId, index);
        return true;
    }
    if (key == QLatin1String("escape")) {
        // Escape gives up a draft first and goes back to the search on the next press.
        if (draft)
            _keyboard->setDraft(std::nullopt);
        else
            focusSearch();
        return true;
    }
    if (isDigitKey(event) || (key == QLatin1String(".") && !isChordModifierHeld(event))) {
        _keyboard->setDraft(PosKeyboard::nextDraft(draft, key));
        return true;
    }
    return false;
}

void PosScreen::setKeyboardQuantity(const QString &lineId, double quantity)
{
    // Above the limit the quantity is refused, not cut down to it, and the line keeps its old one.
    if (quantity > PosKeyboard::kMaxQuantity) {
        AppToast::error(
            this,
            _app.translator->trParams(
                QStringLiteral("pos.maxLineQuantity"),
                {{QStringLiteral("max"), formatNumber(PosKeyboard::kMaxQuantity, *_app.format)}}),
            QStringLiteral("line-cap"));
        return;
    }
    _cart->updateQuantity(lineId, quantity);
}

void PosScreen::removeSelectedLine(const QString &lineId, qsizetype index)
{
    _cart->removeItem(lineId);
    const QList<CartItem> &items = _cart->items();
    if (items.isEmpty()) {
        focusSearch();
        return;
    }
    // The line that moved up into the gap is selected. Of three lines, removing index 0 selects
    // the new index 0, and removing index 2 selects index 1, now the last.
    _keyboard->selectLine(items.at(std::min(index, items.size() - 1)).lineId);
}

QCoro::Task<> PosScreen::confirmClearCart()
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
    ConfirmationOptions options{.title = translator.tr(QStringLiteral("pos.clearCartConfirmTitle")),
                                .message =
                                    translator.tr(QStringLiteral("pos.clearCartConfirmDesc")),
                                .confirmText = translator.tr(QStringLiteral("pos.clearCart")),
                                .variant = ConfirmationVariant::destructive};
    QWidget *context = this;
    const bool confirmed = co_await showConfirmationDialog(context, options);
    // The screen can be destroyed while the dialog is open, so no member may be touched before
    // this check.
    if (!self || !confirmed)
        co_return;
    _keyboard->leaveCart();
    // The cart is read after the answer, so the one closed is the one active at that moment.
    const QString active = _cart->activeCartId();
    _cart->closeCart(active);
}

} // namespace corvanta
