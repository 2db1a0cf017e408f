#pragma once

#include "features/pos/providers/payment_modal_provider.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace corvanta {

class Translator;
struct FormatContext;

// The last step of the checkout: the queued sale's total and receipt number, whether it still
// waits to reach the backend, cash and change, and the receipt and new-sale actions.
class PaymentSuccessStep : public QWidget
{
    Q_OBJECT
public:
    PaymentSuccessStep(PaymentModalProvider &state, const Translator &translator,
                       const FormatContext &format, QWidget *parent = nullptr);

private:
    QWidget *buildCashSummary();
    void refresh();

    PaymentModalProvider &_state;
    const Translator &_translator;
    const FormatContext &_format;
    QLabel *_receiptChip;
    QWidget *_offline;
    QPushButton *_print;
    QPushButton *_setupPrinter;
};

} // namespace corvanta
