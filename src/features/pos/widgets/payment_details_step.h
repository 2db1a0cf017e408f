#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace corvanta {

class AmountField;
class GradientButton;
class PaymentModalProvider;
class Translator;
struct FormatContext;

// The second step of the checkout: what the chosen tender needs before the sale can be completed
// (the cash handed over with quick amounts and change, a wallet's transaction id, or the credit
// customer and a part paid now), then Back and Complete.
class PaymentDetailsStep : public QWidget
{
    Q_OBJECT
public:
    PaymentDetailsStep(PaymentModalProvider &state, const Translator &translator,
                       const FormatContext &format, QWidget *parent = nullptr);

    // The field the keyboard goes to when the step opens; none for tenders without input.
    QWidget *firstField() const;

private:
    void refresh();
    void addAmountField(const QString &caption, const QString &hint);
    void addQuickAmounts();
    void addChangeBox();
    void addWalletField();
    void addCreditCustomer();
    void refreshQuickAmounts();
    void completeFromField();

    PaymentModalProvider &_state;
    const Translator &_translator;
    const FormatContext &_format;
    AmountField *_amount = nullptr;
    QWidget *_txnField = nullptr;
    QGridLayout *_quickGrid = nullptr;
    QList<QPushButton *> _quickButtons;
    QList<double> _quickAmounts;
    QWidget *_changeBox = nullptr;
    QLabel *_changeAmount = nullptr;
    QLabel *_customerAvatar = nullptr;
    QLabel *_customerName = nullptr;
    QPushButton *_back;
    GradientButton *_complete;
};

} // namespace corvanta
