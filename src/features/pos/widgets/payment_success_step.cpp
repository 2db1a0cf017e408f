/*
 * Lays out the finished sale and connects its buttons to the provider. The total and the cash
 * cells are written once from the receipt, while refresh() runs on each changed signal to update
 * the receipt number, the offline notice and the choice between printing and printer setup.
 * Sending and printing call the provider directly; the setup and new-sale buttons emit its
 * signals, which the dialog answers by closing. A failed print comes back through printFailed and
 * is reported in a snack bar.
 */
#include "features/pos/widgets/payment_success_step.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/payment_modal_provider.h"
#include "features/pos/widgets/payment_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLabel *centred(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The labels' object names are built from the cell's, so each can be addressed on its own:
// paymentSummaryChange gives paymentSummaryChangeCaption and paymentSummaryChangeAmount.
QWidget *summaryCell(const QString &objectName, const QString &caption, const QString &amount,
                     QWidget *parent)
{
    auto *cell = new QFrame(parent);
    cell->setObjectName(objectName);
    cell->setProperty("paymentSummaryCell", true);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    column->addWidget(centred(objectName + QStringLiteral("Caption"), caption.toUpper(), cell));
    column->addWidget(centred(objectName + QStringLiteral("Amount"), amount, cell));
    return cell;
}

} // namespace

// The state, translator and format are kept by reference and must outlive the step. The widgets
// that refresh() changes are created in the initialiser list, so they exist before the first call
// at the end of the constructor.
PaymentSuccessStep::PaymentSuccessStep(PaymentModalProvider &state, const Translator &translator,
                                       const FormatContext &format, QWidget *parent)
    : QWidget(parent)
    , _state(state)
    , _translator(translator)
    , _format(format)
    , _receiptChip(centred(QStringLiteral("paymentReceiptNumber"), QString(), this))
    , _offline(new QWidget(this))
    , _print(outlineButton(QStringLiteral("paymentPrintReceipt"), AppIcons::print, true, this))
    , _setupPrinter(
          outlineButton(QStringLiteral("paymentSetupPrinter"), AppIcons::settings, true, this))
{
    setObjectName(QStringLiteral("paymentSuccessStep"));
    auto *badge = new IconView(AppIcons::check, 40, QColor(AppColors::onPrimary), this);
    badge->setObjectName(QStringLiteral("paymentSuccessBadge"));
    badge->setBadge({QColor(AppColors::success), 72, 36});

    // The receipt number is shown literally, whatever characters it contains.
    _receiptChip->setTextFormat(Qt::PlainText);
    auto *offlineText = new QLabel(translator.tr(QStringLiteral("payment.savedOffline")), _offline);
    offlineText->setObjectName(QStringLiteral("paymentSavedOfflineText"));
    auto *offlineRow = new QHBoxLayout(_offline);
    offlineRow->setContentsMargins(10, 4, 10, 4);
    offlineRow->setSpacing(6);
    offlineRow->addWidget(
        new IconView(AppIcons::cloudOff, 16, QColor(AppColors::warning), _offline));
    offlineRow->addWidget(offlineText);
    _offline->setObjectName(QStringLiteral("paymentSavedOffline"));
    // The attribute lets this plain QWidget draw a background given by a style sheet.
    _offline->setAttribute(Qt::WA_StyledBackground);

    QPushButton *send =
        outlineButton(QStringLiteral("paymentSendWhatsApp"), AppIcons::send, true, this);
    send->setText(translator.tr(QStringLiteral("payment.sendWhatsApp")));
    // The provider is both the captured object and the connection's context, so the lambda cannot
    // run once the provider is gone.
    connect(send, &QPushButton::clicked, &state, [&state] { state.sendReceipt(); });
    _print->setText(translator.tr(QStringLiteral("payment.printReceipt")));
    connect(_print, &QPushButton::clicked, &state, [&state] { state.printReceipt(); });
    _setupPrinter->setText(translator.tr(QStringLiteral("printers.setupPrinter")));
    // PaymentModal::setUpPrinter() receives this signal, closes the checkout and then opens the
    // printer settings if it still has a router.
    connect(_setupPrinter, &QPushButton::clicked, &state,
            [&state] { Q_EMIT state.setupPrinterRequested(); });
    // The step is the context here because the lambda uses its members: a print that fails after
    // the step was deleted no longer reaches it.
    connect(&state, &PaymentModalProvider::printFailed, this,
            [this](const QString &key, const PaymentModalProvider::SystemDialogPrint &viaDialog) {
                AppSnackBar::showPrintFailure(this, _translator, key, viaDialog);
            });
    auto *newSale = new GradientButton(QStringLiteral("paymentNewSale"), GradientButton::Tone::blue,
                                       std::nullopt, this);
    newSale->setText(translator.tr(QStringLiteral("payment.newSale")));
    // The button only asks for the checkout to close; it does not touch a cart itself.
    connect(newSale, &QPushButton::clicked, &state, [&state] { Q_EMIT state.closeRequested(); });

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addWidget(send, 1);
    actions->addWidget(_print, 1);
    // This button and _print take turns in the row: refresh() shows exactly one of them, so with
    // the send button two buttons share the width equally.
    actions->addWidget(_setupPrinter, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addWidget(centred(QStringLiteral("paymentSuccessTitle"),
                              translator.tr(QStringLiteral("payment.success")), this));
    // The total comes from the receipt and not from the cart, because completing the sale closes
    // the cart it was made from.
    column->addWidget(centred(QStringLiteral("paymentSuccessTotal"),
                              formatTotal(state.receipt().total, format), this));
    column->addWidget(_receiptChip, 0, Qt::AlignHCenter);
    column->addWidget(_offline, 0, Qt::AlignHCenter);
    // A missing cash amount counts as 0, so both a sale without cash and one with 0 received skip
    // the summary; 50 received adds it.
    if (state.receipt().cash.value_or(0) > 0)
        column->addWidget(buildCashSummary());
    column->addSpacing(6);
    column->addLayout(actions);
    column->addWidget(newSale);

    connect(&state, &PaymentModalProvider::changed, this, &PaymentSuccessStep::refresh);
    // Sets the initial texts and visibility, since changed may have been emitted before this step
    // existed.
    refresh();
}

// The constructor calls this only for a positive cash amount, so value_or(0) merely unwraps it
// here. The change is taken from the receipt as stored and is not recalculated from cash and
// total.
QWidget *PaymentSuccessStep::buildCashSummary()
{
    const PaymentReceipt &receipt = _state.receipt();
    auto *summary = new QWidget(this);
    summary->setObjectName(QStringLiteral("paymentCashSummary"));
    auto *row = new QHBoxLayout(summary);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(summaryCell(QStringLiteral("paymentSummaryReceived"),
                               _translator.tr(QStringLiteral("payment.amountReceived")),
                               formatMoney(receipt.cash.value_or(0), _format), summary));
    row->addWidget(summaryCell(QStringLiteral("paymentSummaryChange"),
                               _translator.tr(QStringLiteral("payment.change")),
                               formatMoney(receipt.change, _format), summary));
    return summary;
}

// Safe to repeat, as it only copies the provider's current values. An empty receipt number hides
// the chip instead of leaving a blank one, and a number that arrives later brings it back on the
// next changed signal.
void PaymentSuccessStep::refresh()
{
    _receiptChip->setText(_state.receiptNumber());
    _receiptChip->setVisible(!_state.receiptNumber().isEmpty());
    _offline->setVisible(_state.savedOffline());
    // Both buttons hang on the same condition with opposite signs, so a change that keeps them in
    // step has to touch both lines.
    _print->setVisible(_state.hasPrinter());
    _setupPrinter->setVisible(!_state.hasPrinter());
}

} // namespace corvanta
