#pragma once

#include "core/widgets/numpad_sheet.h"
#include "domain/customer.h"

#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

class CustomerPayment;
class CustomerPicker;
class NumpadAmountDisplay;
class NumpadConfirmButton;
struct AppContext;

// Takes a payment against a customer's due, keypad first: the amount on the pad or the keyboard,
// the tender as one tap, one button to confirm. Opened for one customer it stays with that
// customer; opened without one it first shows the customer picker.
class ReceivePaymentSheet : public NumpadSheetBody
{
    Q_OBJECT
public:
    ReceivePaymentSheet(AppContext &app, std::optional<Customer> customer,
                        QWidget *parent = nullptr);

    const std::optional<Customer> &customer() const { return _customer; }
    const QString &typed() const { return _typed; }
    const QString &method() const { return _method; }
    const QString &offlineSyncId() const;
    // The amount as it will be checked and sent: the typed value in whole cents.
    double amount() const;
    bool isValid() const;

Q_SIGNALS:
    void paid();

protected:
    void handleNumpad(const QString &key) override;
    void handleConfirm() override;
    bool padTakesKeys() const override { return _customer.has_value(); }

private:
    QCoro::Task<> confirm();
    void choose(const Customer &customer);
    void backToPicker();
    void rebuild();
    void refresh();
    QWidget *buildHeader();
    QWidget *buildPaymentStep();

    AppContext &_app;
    CustomerPayment *_payment;
    const bool _locked;
    std::optional<Customer> _customer;
    QString _typed;
    QStringList _methods;
    QString _method;
    bool _submitting = false;
    QVBoxLayout *_column;
    QWidget *_content = nullptr;
    NumpadAmountDisplay *_display = nullptr;
    QPushButton *_fullDue = nullptr;
    QLabel *_overDue = nullptr;
    QList<QPushButton *> _pills;
    NumpadConfirmButton *_confirm = nullptr;
};

// Completes with true once a payment was recorded, false when the sheet was closed otherwise.
QCoro::Task<bool> showReceivePaymentSheet(QWidget *context, AppContext &app,
                                          std::optional<Customer> customer);

} // namespace corvanta
