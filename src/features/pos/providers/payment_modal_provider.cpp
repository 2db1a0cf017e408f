/*
 * Runs the payment for one cart: it picks a tender, a customer or a cash amount, queues the sale
 * and then follows that sale's receipt. _step says where the cashier is and decides which keys
 * act. complete() freezes the cart's figures into _receipt before closing the cart, and printing
 * and messaging read that snapshot. The receipt number and the delivery state can still change
 * afterwards, through the watch on the queued row and the delivery future. The provider may be
 * destroyed during an await, so the coroutines check a QPointer before touching members again.
 */
#include "features/pos/providers/payment_modal_provider.h"

#include "core/app_context.h"
#include "core/db/db_watch.h"
#include "core/i18n/translator.h"
#include "core/keyboard/focus_utils.h"
#include "core/keyboard/key_matcher.h"
#include "core/keyboard/shortcut_table.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/platform/app_audio.h"
#include "core/platform/clock.h"
#include "core/platform/whatsapp.h"
#include "core/printing/print_failure.h"
#include "core/printing/printable_receipt.h"
#include "core/printing/printer_prefs.h"
#include "core/printing/receipt_print_flow.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/tenders.h"
#include "core/shop/time_zones.h"
#include "core/sync/sale_submitter.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/utils/product_scores.h"
#include "features/pos/utils/receipt_date.h"

#include <QKeyEvent>

#include <QCoroFuture>

#include <cmath>

#include <stdexcept>

namespace corvanta {

namespace {

const Translator &translatorOf(const AppContext &app)
{
    // Static because a reference to it is returned; it serves when the context has no translator.
    static const Translator english;
    return app.translator ? *app.translator : english;
}

// Lenient reading of a typed amount: anything that is not a plain number is nothing.
double readAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString firstTextOrEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// Fire-and-forget: a failure of the system print dialog is reported, never lost.
QCoro::Task<> printThroughDialog(const AppContext &context, ReceiptData receipt,
                                 QString languageCode)
{
    // Receipt and language arrive by value, so the coroutine owns them once its caller has
    // returned. The context is only referenced and must outlive the print.
    try {
        co_await printReceipt(context, std::move(receipt), std::move(languageCode));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PaymentModal.print"));
    }
}

} // namespace

PaymentModalProvider::PaymentModalProvider(AppContext &app, CartProvider &cart,
                                           PaymentModalOptions options, QObject *parent)
    : QObject(parent)
    , _app(app)
    , _cart(cart)
    , _api(*app.api, *app.clock)
{
    _method = options.quickPayMethod.value_or(kCashTender);
    const std::optional<UserInfo> &user = _app.auth->user();
    _shopCountry = user ? user->organizationCountry : std::nullopt;
    _methods = tendersFor(_shopCountry, TenderContext::sale);
    // A request to start at the customer wins over a quick-pay tender; the tender stays selected
    // in _method.
    if (options.onCustomer)
        _step = PaymentStep::customer;
    else
        _step = options.quickPayMethod ? PaymentStep::details : PaymentStep::method;
    // Cash starts at the exact total, as in selectMethod(). An unset quick-pay method compares
    // unequal and leaves the amount alone.
    if (options.quickPayMethod == kCashTender)
        setCashReceived(_cart.total());
    // Unreadable printer settings only mean that no printer is assumed; taking payment must not
    // depend on them.
    try {
        _hasPrinter = _app.printerPrefs &&
                      _app.printerPrefs->defaultPrinter(PrinterRole::receipt).has_value();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PaymentModal.printer"));
    }
    // The empty query fills the list before anything is typed.
    fetchCustomers(QString());
}

PaymentModalProvider::~PaymentModalProvider()
{
    // The pending callback holds `this`, so it must not fire once the provider is gone.
    _custDebounce.cancel();
    // Deleted while the members still exist, because the lambda connected to the watch reads them.
    delete _receiptSub.data();
}

double PaymentModalProvider::cartTotal() const
{
    return _cart.total();
}

void PaymentModalProvider::showStep(PaymentStep step)
{
    _step = step;
    notify();
}

void PaymentModalProvider::selectMethod(const QString &code)
{
    _method = code;
    // Credit goes to the customer step first, since canComplete() refuses a credit sale without a
    // customer.
    if (code == kCreditTender) {
        _step = PaymentStep::customer;
    } else {
        _step = PaymentStep::details;
        if (code == kCashTender)
            setCashReceived(_cart.total());
    }
    notify();
}

void PaymentModalProvider::setCashReceived(double amount)
{
    // Does not notify, so callers can finish their other changes and then signal once. Zero or
    // less leaves the text empty instead of showing a formatted zero.
    _cashReceived = amount;
    _cashText = amount > 0 ? CurrencyFormatter::toCurrency(amount) : QString();
}

void PaymentModalProvider::chooseCashAmount(double amount)
{
    setCashReceived(amount);
    notify();
}

void PaymentModalProvider::editCashText(const QString &text)
{
    // The text is kept exactly as typed and only the number is derived from it, so half-typed
    // input is not reformatted under the cashier. Unreadable input counts as 0.
    _cashText = text;
    _cashReceived = readAmount(text);
    notify();
}

double PaymentModalProvider::change() const
{
    return settleCash(_cashReceived, _cart.total()).change;
}

bool PaymentModalProvider::canComplete() const
{
    if (_method == kCashTender)
        return coversTotal(_cashReceived, _cart.total());
    // Credit is owed by somebody: a credit sale names its customer.
    if (_method == kCreditTender)
        return _selectedCustomer.has_value();
    // The other tenders need nothing more, not even a value in _txnId.
    return true;
}

QCoro::Task<> PaymentModalProvider::complete(std::optional<double> overrideCash)
{
    // Stops a second sale while one is being submitted or after it has succeeded, and refuses an
    // empty cart.
    if (_submitting || _step == PaymentStep::success || _cart.isEmpty())
        co_return;
    // An override stands for the cash handed over, so the check on _cashReceived is skipped. The
    // exactCash key comes in this way with the cart's total.
    if (!overrideCash && !canComplete())
        co_return;
    // Provider and cart are watched separately, because the cart may outlive the provider and
    // still has to be closed then.
    QPointer<PaymentModalProvider> self(this);
    QPointer<CartProvider> cart(&_cart);
    // Taken before the await: another cart may be active when the submit returns, and the one that
    // was sold must be closed.
    const QString cartId = _cart.activeCartId();
    const double total = _cart.total();
    _error.clear();
    _submitting = true;
    notify();
    try {
        // The receipt shows what was sent, whatever happens to the cart meanwhile.
        const QList<CartItem> lines = _cart.items();
        const SaleTaxResult totals = _cart.totals();
        const TaxMode taxMode = _cart.taxMode();
        // Stays unset for a tender that records no cash. The payment then carries an empty
        // settlement, and the receipt keeps its default cash figures.
        std::optional<CashSettlement> cash;
        if (recordsCashReceived(_method))
            cash = settleCash(overrideCash.value_or(_cashReceived), total);
        const SalePayment payment{_method, cash.value_or(CashSettlement{}), _txnId,
                                  _selectedCustomer ? std::optional<QString>(_selectedCustomer->id)
                                                    : std::nullopt};
        JsonObject payload = salePayload(lines, totals.discount, taxMode, payment);
        QString storeId = _app.auth->activeStoreId().value_or(QString());
        // Thrown inside the try, so it takes the same path as a failed submit: reported, shown to
        // the cashier, cart untouched.
        if (!_app.saleSubmitter)
            throw std::runtime_error("no outbox to queue the sale in");
        SaleSubmitResult result = co_await _app.saleSubmitter->submit(payload, storeId, total);
        if (!self) {
            // The sale is queued: its lines must not be sold a second time.
            if (cart)
                cart->closeCart(cartId);
            co_return;
        }
        // Uses the lines and totals read before the await, so the receipt matches the payload even
        // if the cart was edited meanwhile.
        captureReceipt(lines, totals, taxMode, cash);
        _receiptNumber = result.receiptNumber;
        _receiptPending = result.pending;
        _savedOffline = false;
        _step = PaymentStep::success;
        _submitting = false;
        // Step, number and flags are all set by now, so listeners see the finished sale in one go.
        notify();
        // Comes after _receiptNumber and _receiptPending are set, because applyReceiptUpdate()
        // compares new values with them.
        watchReceipt(std::move(result));
        AppAudio(*_app.preferences, _app.audio).play(QString(AppAudio::kCheckout));

        QStringList productIds;
        for (const CartItem &line : lines) {
            // Lines without a product id have nothing to record as recent or sold.
            if (line.productId)
                productIds.append(*line.productId);
        }
        _cart.addRecentProducts(productIds);
        ProductScores::recordSold(*_app.preferences, _app.auth->activeStoreId(), productIds,
                                  _app.clock->now());
        _cart.closeCart(cartId);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PaymentModal.complete"));
        if (!self)
            co_return;
        // When the submit fails, the step and the cart stay as they were, and clearing _submitting
        // lets the cashier try again.
        _error = errorMessage(std::current_exception());
        _submitting = false;
        notify();
    }
}

void PaymentModalProvider::captureReceipt(const QList<CartItem> &lines, const SaleTaxResult &totals,
                                          TaxMode taxMode, std::optional<CashSettlement> cash)
{
    // Filled in a local and moved into _receipt at the end, so an exception on the way leaves the
    // former receipt whole.
    PaymentReceipt receipt;
    for (const CartItem &line : lines)
        receipt.items.append(
            {line.productName, line.quantity, line.unitPrice, line.originalUnitPrice});
    receipt.subtotal = totals.subtotal;
    receipt.discount = totals.discount;
    receipt.total = totals.total;
    receipt.taxMode = taxMode;
    receipt.taxLines = totals.breakdown;
    if (cash) {
        receipt.cash = cash->received;
        receipt.change = cash->change;
    }
    const std::optional<UserInfo> &user = _app.auth->user();
    // The receipt is dated in the shop's time zone, chosen from the user's organization zone and
    // country, or from neither when nobody is signed in.
    const QString zone = user ? shopTimeZone(user->organizationTimezone, user->country)
                              : shopTimeZone(std::nullopt, std::nullopt);
    receipt.date = formatReceiptDate(language(), localNow(*_app.clock, zone));
    _receipt = std::move(receipt);
}

void PaymentModalProvider::watchReceipt(SaleSubmitResult result)
{
    // Only one watch may feed the receipt, so the one for an earlier sale goes first.
    delete _receiptSub.data();
    // Set before the delivery check and the watch start: both compare against this id to drop news
    // about another sale.
    _watchedLocalId = result.outboxId;
    if (result.delivered)
        markOfflineUnlessDelivered(*result.delivered, result.outboxId);
    DbWatch<SaleSubmitResult> *watch = _app.saleSubmitter->watch(result.outboxId, this);
    _receiptSub = watch;
    connect(watch, &DbWatchBase::changed, this, [this, watch] {
        // Ignores a watch that has since been replaced, and one that has no value yet.
        if (watch == _receiptSub && watch->value())
            applyReceiptUpdate(*watch->value());
    });
}

QCoro::Task<> PaymentModalProvider::markOfflineUnlessDelivered(QFuture<bool> delivered,
                                                               qint64 outboxId)
{
    QPointer<PaymentModalProvider> self(this);
    // A delivery future that throws leaves this false, so it is treated like one that answers "not
    // delivered".
    bool synced = false;
    try {
        synced = co_await delivered;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PaymentModal.delivered"));
    }
    // Nothing to do when the provider is gone, when a later sale is being watched, or when the
    // sale got through.
    if (!self || _watchedLocalId != outboxId || synced)
        co_return;
    // The row may have been sent by the engine meanwhile; the watch then already says so.
    if (_receiptSub && _receiptSub->value() && !_receiptSub->value()->pending)
        co_return;
    _savedOffline = true;
    notify();
}

void PaymentModalProvider::applyReceiptUpdate(const SaleSubmitResult &update)
{
    if (update.outboxId != _watchedLocalId)
        return;
    // The offline mark can only be kept or cleared here, never set: with the mark on, a pending
    // row keeps it and a row no longer pending removes it.
    const bool offline = update.pending && _savedOffline;
    // A change in the row that alters none of the three shown values causes no redraw.
    if (update.receiptNumber == _receiptNumber && update.pending == _receiptPending &&
        offline == _savedOffline)
        return;
    _receiptNumber = update.receiptNumber;
    _receiptPending = update.pending;
    _savedOffline = offline;
    notify();
}

QList<Customer> PaymentModalProvider::filteredCustomers() const
{
    // Names match in any letter case, phones by the typed characters. An empty query matches
    // everybody. The filter works on the customers already fetched, so the list narrows before the
    // backend answers.
    const QString lowered = _custQuery.toLower();
    QList<Customer> matching;
    for (const Customer &customer : _customers) {
        if (customer.name.toLower().contains(lowered) ||
            firstTextOrEmpty(customer.phone).contains(_custQuery))
            matching.append(customer);
    }
    return matching;
}

void PaymentModalProvider::onCustSearchChanged(const QString &text)
{
    _custQuery = text;
    // Notifies at once for the local filter; the request is left to the debounce, so that not each
    // keystroke has to reach the backend.
    notify();
    _custDebounce.run([this, text] { fetchCustomers(text); });
}

QCoro::Task<> PaymentModalProvider::fetchCustomers(QString query)
{
    // Too short a text asks for the general list instead.
    if (query.size() < kMinCustomerQuery)
        query.clear();
    // Two short texts in a row both become empty, so the second needs no request. An empty list is
    // asked for again even when the query is the same.
    if (query == _lastCustQuery && !_customers.isEmpty())
        co_return;
    _lastCustQuery = query;
    QPointer<PaymentModalProvider> self(this);
    try {
        QList<Customer> found = co_await _api.searchCustomers(query);
        if (!self)
            co_return;
        _customers = std::move(found);
        notify();
    } catch (...) {
        // The list keeps what it showed; the cashier can type again.
        ErrorReporter::report(std::current_exception(), QStringLiteral("PaymentModal.customers"));
    }
}

void PaymentModalProvider::chooseCustomer(const Customer &customer)
{
    _selectedCustomer = customer;
    // Drops an amount entered or prefilled earlier: 50 set for a cash tender must not be carried
    // along as money received from this customer.
    setCashReceived(0);
    _step = PaymentStep::details;
    notify();
}

void PaymentModalProvider::setShowNewCustomer(bool show)
{
    _showNewCustomer = show;
    notify();
}

void PaymentModalProvider::editNewCustomer(const QString &name, const QString &phone)
{
    _newCustName = name;
    _newCustPhone = phone;
    notify();
}

QCoro::Task<> PaymentModalProvider::createCustomer()
{
    if (!canCreateCustomer())
        co_return;
    QPointer<PaymentModalProvider> self(this);
    _creatingCustomer = true;
    notify();
    try {
        JsonObject body;
        body.insert(QStringLiteral("name"), _newCustName);
        body.insert(QStringLiteral("phone"), _newCustPhone);
        Customer created = co_await _api.createCustomer(body);
        if (!self)
            co_return;
        // The list takes its copy first, because the next line moves the customer away.
        _customers.prepend(created);
        _selectedCustomer = std::move(created);
        _showNewCustomer = false;
        _creatingCustomer = false;
        setCashReceived(0);
        _step = PaymentStep::details;
        notify();
    } catch (...) {
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("PaymentModal.createCustomer"));
        if (!self)
            co_return;
        // The form stays open with the typed name and phone, as neither _showNewCustomer nor the
        // two texts are touched.
        _creatingCustomer = false;
        _error = errorMessage(std::current_exception());
        notify();
    }
}

std::optional<StoreInfo> PaymentModalProvider::activeStore() const
{
    // Without an active store id no store matches, and the callers fall back to their own
    // defaults.
    const std::optional<QString> &storeId = _app.auth->activeStoreId();
    for (const StoreInfo &store : _app.auth->stores()) {
        if (storeId && store.id == *storeId)
            return store;
    }
    return std::nullopt;
}

QString PaymentModalProvider::language() const
{
    return translatorOf(_app).language();
}

void PaymentModalProvider::sendReceipt() const
{
    const std::optional<UserInfo> &user = _app.auth->user();
    // Takes the total from the snapshot, because the cart is closed once the sale is queued. With
    // no store the name is simply empty.
    const QString text = receiptMessage(*_app.format, _receiptNumber,
                                        activeStore().value_or(StoreInfo{}).name, _receipt.total);
    const std::optional<QString> phone =
        _selectedCustomer ? _selectedCustomer->phone : std::nullopt;
    openWhatsApp(_app.urlLauncher, user ? user->country : std::nullopt, text, phone);
}

ReceiptData PaymentModalProvider::receiptData() const
{
    const std::optional<StoreInfo> store = activeStore();
    ReceiptData data;
    data.receiptNumber = _receiptNumber;
    // A missing store and a store without a name both get the fixed heading, so the receipt is not
    // printed without one.
    data.shopName = store && !store->name.isEmpty() ? store->name : QStringLiteral("CORVANTA");
    if (store) {
        data.shopAddress = store->address;
        data.shopPhone = store->phone;
    }
    data.items = _receipt.items;
    data.subtotal = _receipt.subtotal;
    data.discount = _receipt.discount;
    data.total = _receipt.total;
    data.paymentMethod = _method;
    // A credit sale's part paid is no cash sale: its receipt shows neither.
    if (_method == kCashTender) {
        data.cashReceived = _receipt.cash;
        data.change = _receipt.change;
    }
    data.dateText = _receipt.date;
    data.taxMode = _receipt.taxMode;
    const std::optional<UserInfo> &user = _app.auth->user();
    // The tax label and id come from the signed-in user at the time of the call, whereas tax mode
    // and tax lines come from the sale's snapshot.
    if (user && user->organizationTax) {
        data.taxLabel = user->organizationTax->label;
        data.taxIdLabel = user->organizationTax->idLabel;
        data.taxId = user->organizationTax->taxId;
    }
    data.taxLines = _receipt.taxLines;
    return data;
}

QCoro::Task<> PaymentModalProvider::printReceipt()
{
    QPointer<PaymentModalProvider> self(this);
    const AppContext &app = _app;
    // Receipt, language and tender are read before the await, so later changes to the provider do
    // not reach this print.
    ReceiptData data = receiptData();
    QString languageCode = language();
    const bool openDrawer = _method == kCashTender;
    // The receipt as it goes out now, for the system dialog should the printer fail.
    const SystemDialogPrint viaDialog = [context = &_app, data, languageCode] {
        // Holds the context and copies of the data but not `this`, so a receiver may run it after
        // the provider is gone.
        printThroughDialog(*context, data, languageCode);
    };
    try {
        const ReceiptPrintResult result =
            co_await printReceiptSmart(app, std::move(data), std::move(languageCode), openDrawer);
        // Only a failed direct print offers the system dialog; the other outcomes end here without
        // a signal.
        if (!self || result.route != ReceiptPrintRoute::directFailed)
            co_return;
        // A result that names no failure is worded as an unknown one.
        const PrintFailure failure =
            result.failure.value_or(PrintFailure(PrintFailureCode::unknown));
        Q_EMIT printFailed(failure.i18nKey(), viaDialog);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PaymentModal.print"));
    }
}

bool PaymentModalProvider::handleKey(const QKeyEvent &event)
{
    // Returning true means the key is used up, which below also covers keys that are recognised
    // but cannot act in the current step.
    if (event.type() != QEvent::KeyPress)
        return false;
    // During a submit these two keys are swallowed, so they neither start another payment nor
    // leave the step.
    if (_submitting)
        return matchesShortcut(event, "exactCash") || matchesShortcut(event, "stepBack");
    if (_step == PaymentStep::success) {
        if (matchesShortcut(event, "receiptPrint")) {
            printReceipt();
            return true;
        }
        // Left alone while a text field has the focus, so that typing does not close the window.
        if (matchesShortcut(event, "newSale") && !isTextInputFocused()) {
            Q_EMIT closeRequested();
            return true;
        }
        return matchesShortcut(event, "stepBack") || matchesShortcut(event, "exactCash");
    }
    const bool canPay = _step == PaymentStep::method || _step == PaymentStep::details;
    if (matchesShortcut(event, "exactCash")) {
        if (canPay && !_cart.isEmpty()) {
            _method = kCashTender;
            notify();
            // Passes the total explicitly, so whatever was typed as cash received plays no part.
            complete(_cart.total());
        }
        return true;
    }
    const char *const tenderKeys[] = {"payTender2", "payTender3"};
    // The index is also the place in the quick-pay list: payTender2 takes entry 1 and payTender3
    // entry 2, counted from 0. With only two tenders, payTender3 selects nothing but is still used
    // up.
    for (int index = 1; index <= 2; ++index) {
        if (!matchesShortcut(event, tenderKeys[index - 1]))
            continue;
        const QStringList quick = tendersFor(_shopCountry, TenderContext::quickPay);
        if (canPay && index < quick.size())
            selectMethod(quick.at(index));
        return true;
    }
    if (matchesShortcut(event, "payCustomer")) {
        if (canPay)
            showStep(PaymentStep::customer);
        return true;
    }
    if (matchesShortcut(event, "stepBack")) {
        // Going back leads from customer to details, from details to method, and from method out
        // of the payment.
        if (_step == PaymentStep::method)
            Q_EMIT closeRequested();
        else
            showStep(_step == PaymentStep::details ? PaymentStep::method : PaymentStep::details);
        return true;
    }
    return false;
}

QString PaymentModalProvider::errorMessage(const std::exception_ptr &error) const
{
    const Translator &translator = translatorOf(_app);
    QString fallback = translator.tr(QStringLiteral("payment.failed"));
    // Rethrown to sort the failure by its type, since an exception_ptr cannot be inspected
    // directly.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &failure) {
        // A text under "error" in the backend's answer is shown as it came, ahead of our own
        // wording. An answer that is no map, or holds no string there, falls through to the
        // general message.
        if (const std::optional<ApiResponse> &response = failure.response();
            response && response->data.isMap()) {
            const JsonValue text = response->data.toMap().value(QStringLiteral("error"));
            if (text.isString())
                return text.toString();
        }
        return writeErrorMessage(translator, failure, fallback);
    } catch (const std::exception &failure) {
        return writeErrorMessage(translator, failure, fallback);
    } catch (...) {
        return fallback;
    }
}

} // namespace corvanta
