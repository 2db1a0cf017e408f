#pragma once

#include "core/platform/debouncer.h"
#include "core/printing/receipt_data.h"
#include "core/shop/sale_tax.h"
#include "domain/customer.h"
#include "domain/store_info.h"
#include "features/pos/data/pos_api_service.h"
#include "features/pos/utils/sale_payload.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class QKeyEvent;

namespace corvanta {

class CartProvider;
struct AppContext;
struct SaleSubmitResult;
template <typename T>
class DbWatch;

enum class PaymentStep { method, details, customer, success };

// How the till opens the checkout.
struct PaymentModalOptions
{
    // A tender chosen before the dialog opened (the till's quick tender keys and cash button).
    std::optional<QString> quickPayMethod = std::nullopt;
    // Open on the customer step (the till's customer key).
    bool onCustomer = false;
};

// The sale as it was completed, for the success step and the printed receipt: the cart is closed
// by then.
struct PaymentReceipt
{
    QList<ReceiptItem> items;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    TaxMode taxMode = TaxMode::none;
    QList<TaxBreakdownRow> taxLines;
    // What the customer handed over, for cash and credit sales only.
    std::optional<double> cash;
    double change = 0;
    QString date;
};

// The checkout's state: the step shown, the tender and what it needs, the customer, the running
// completion and, once the sale is queued, its receipt and the receipt number as it travels to
// the backend. It reads and closes the till's own carts. Notifies with `changed`.
class PaymentModalProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCustomerSearchDelay{400};
    static constexpr int kMinCustomerQuery = 2;

    PaymentModalProvider(AppContext &app, CartProvider &cart, PaymentModalOptions options,
                         QObject *parent = nullptr);
    ~PaymentModalProvider() override;

    // --- steps and tender
    PaymentStep step() const { return _step; }
    const QString &method() const { return _method; }
    const QStringList &methods() const { return _methods; }
    const std::optional<QString> &shopCountry() const { return _shopCountry; }
    CartProvider &cart() const { return _cart; }
    double cartTotal() const;
    void showStep(PaymentStep step);
    // Credit asks for the customer first; cash starts with the exact total.
    void selectMethod(const QString &code);

    // --- amount entry
    double cashReceived() const { return _cashReceived; }
    // The amount field's text: as typed, or as an amount set by the dialog writes it.
    const QString &cashText() const { return _cashText; }
    void setCashReceived(double amount);
    // A quick amount or the clear button.
    void chooseCashAmount(double amount);
    void clearCashReceived() { chooseCashAmount(0); }
    // Text that does not read as a number counts as nothing handed over.
    void editCashText(const QString &text);
    const QString &txnId() const { return _txnId; }
    void setTxnId(const QString &text) { _txnId = text; }
    double change() const;
    bool canComplete() const;

    // --- completion
    bool submitting() const { return _submitting; }
    const QString &error() const { return _error; }
    // Queues the sale and shows the success step; `overrideCash` pays exactly that in cash.
    QCoro::Task<> complete(std::optional<double> overrideCash = std::nullopt);
    const PaymentReceipt &receipt() const { return _receipt; }
    const QString &receiptNumber() const { return _receiptNumber; }
    bool receiptPending() const { return _receiptPending; }
    bool savedOffline() const { return _savedOffline; }

    // --- customer
    const std::optional<Customer> &selectedCustomer() const { return _selectedCustomer; }
    const QList<Customer> &customers() const { return _customers; }
    QList<Customer> filteredCustomers() const;
    const QString &custQuery() const { return _custQuery; }
    void onCustSearchChanged(const QString &text);
    QCoro::Task<> fetchCustomers(QString query);
    void chooseCustomer(const Customer &customer);
    bool showNewCustomer() const { return _showNewCustomer; }
    void setShowNewCustomer(bool show);
    bool creatingCustomer() const { return _creatingCustomer; }
    const QString &newCustomerName() const { return _newCustName; }
    const QString &newCustomerPhone() const { return _newCustPhone; }
    void editNewCustomer(const QString &name, const QString &phone);
    bool canCreateCustomer() const { return !_newCustName.isEmpty() && !_creatingCustomer; }
    QCoro::Task<> createCustomer();

    // --- success step
    // Opens WhatsApp with the receipt, addressed to the customer's phone when there is one.
    void sendReceipt() const;
    // Whether a default receipt printer was set when the dialog opened.
    bool hasPrinter() const { return _hasPrinter; }
    // The receipt as it is printed: the shop's details and the sale's receipt number now.
    ReceiptData receiptData() const;
    // On the default receipt printer (opening the drawer for cash), or through the system print
    // dialog without one. A failed printer is told by `printFailed`.
    QCoro::Task<> printReceipt();
    // Prints a receipt through the system print dialog. It needs nothing of the checkout, so a
    // message that outlives the dialog can still offer it.
    using SystemDialogPrint = std::function<void()>;

    // The dialog's keys; true when the key was handled.
    bool handleKey(const QKeyEvent &event);

    // The line shown for a failed completion or customer creation.
    QString errorMessage(const std::exception_ptr &error) const;

Q_SIGNALS:
    void changed();
    void closeRequested();
    // Close and open the printer settings.
    void setupPrinterRequested();
    // A direct print failed: the failure's translation key, and the same receipt through the
    // system print dialog.
    void printFailed(const QString &key, const PaymentModalProvider::SystemDialogPrint &viaDialog);

private:
    void notify() { Q_EMIT changed(); }
    void watchReceipt(SaleSubmitResult result);
    void applyReceiptUpdate(const SaleSubmitResult &update);
    QCoro::Task<> markOfflineUnlessDelivered(QFuture<bool> delivered, qint64 outboxId);
    void captureReceipt(const QList<CartItem> &lines, const SaleTaxResult &totals, TaxMode taxMode,
                        std::optional<CashSettlement> cash);
    std::optional<StoreInfo> activeStore() const;
    QString language() const;

    AppContext &_app;
    CartProvider &_cart;

    PaymentStep _step = PaymentStep::method;
    QString _method;
    QStringList _methods;
    std::optional<QString> _shopCountry;
    double _cashReceived = 0;
    QString _cashText;
    QString _txnId;

    QString _error;
    bool _submitting = false;
    PaymentReceipt _receipt;
    QString _receiptNumber;
    bool _receiptPending = false;
    bool _savedOffline = false;
    QPointer<DbWatch<SaleSubmitResult>> _receiptSub;
    qint64 _watchedLocalId = 0;

    bool _showNewCustomer = false;
    bool _creatingCustomer = false;
    QString _custQuery;
    std::optional<Customer> _selectedCustomer;
    QList<Customer> _customers;
    Debouncer _custDebounce{kCustomerSearchDelay};
    QString _lastCustQuery;
    QString _newCustName;
    QString _newCustPhone;
    PosApiService _api;
    bool _hasPrinter = true;
};

} // namespace corvanta
