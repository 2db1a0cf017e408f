/*
 * Builds the last entry fields of a payment to suit its tender: amount, quick amounts and change
 * for cash, customer and optional amount for credit, one text field for a wallet. The tender is
 * read once, in the constructor, so another tender needs a new step. Input goes straight to the
 * payment state, whose changed signal runs refresh() to bring the widgets in line with it. The
 * parts differ by tender, so refresh() tests the pointer of a part before using it. Completing is
 * possible from the button and, where there is an amount field, by Enter in it.
 */
#include "features/pos/widgets/payment_details_step.h"

#include "core/i18n/translator.h"
#include "core/shop/cash_suggestions.h"
#include "core/shop/money_format.h"
#include "core/shop/tenders.h"
#include "core/theme/app_icons.h"
#include "core/widgets/first_grapheme.h"
#include "features/pos/providers/payment_modal_provider.h"
#include "features/pos/widgets/payment_controls.h"
#include "features/pos/widgets/payment_total_header.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace corvanta {

namespace {

constexpr int kQuickColumns = 3;

// A method that tender() rejects with std::invalid_argument counts as no wallet, so the exception
// does not get out of the constructor and the step has just its header and buttons.
bool isWallet(const QString &method)
{
    try {
        return tender(method).tone == TenderTone::wallet;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

} // namespace

PaymentDetailsStep::PaymentDetailsStep(PaymentModalProvider &state, const Translator &translator,
                                       const FormatContext &format, QWidget *parent)
    : QWidget(parent)
    , _state(state)
    , _translator(translator)
    , _format(format)
    , _back(outlineButton(QStringLiteral("paymentBack"),
                          QApplication::isRightToLeft() ? AppIcons::arrowForward
                                                        : AppIcons::arrowBack,
                          false, this))
    , _complete(new GradientButton(QStringLiteral("paymentComplete"), GradientButton::Tone::green,
                                   AppIcons::check, this))
{
    setObjectName(QStringLiteral("paymentDetailsStep"));
    // The layout is installed first because the add methods fetch it back through layout() and
    // append to its end. The order of their calls below is therefore the order on screen.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PaymentTotalHeader(state.cart(), translator, format, false, this));
    column->addSpacing(8);

    const QString method = state.method();
    if (method == kCashTender) {
        addAmountField(translator.tr(QStringLiteral("payment.amountReceived")).toUpper(),
                       QString());
        addQuickAmounts();
        addChangeBox();
    } else if (method == kCreditTender) {
        // The customer card comes above the amount here. The "0" shown in the empty field goes
        // with the caption's "(optional)".
        addCreditCustomer();
        addAmountField(translator.tr(QStringLiteral("payment.amountReceived")).toUpper() +
                           QStringLiteral(" (optional)"),
                       QStringLiteral("0"));
    } else if (isWallet(method)) {
        addWalletField();
    }

    _back->setText(translator.tr(QStringLiteral("common.back")));
    _complete->setText(translator.tr(QStringLiteral("payment.complete")));
    // Checks the state itself, so a click during a submission does not leave the step, whatever
    // the button shows.
    connect(_back, &QPushButton::clicked, this, [this] {
        if (!_state.submitting())
            _state.showStep(PaymentStep::method);
    });
    // Needs no check of its own: refresh() enables the button just while the payment can be
    // completed and none is being submitted.
    connect(_complete, &QPushButton::clicked, this, [this] { _state.complete(); });
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The stretch factors 1 and 2 give the completing button about twice the width of the back
    // button.
    buttons->addWidget(_back, 1);
    buttons->addWidget(_complete, 2);
    column->addSpacing(8);
    column->addLayout(buttons);

    connect(&state, &PaymentModalProvider::changed, this, &PaymentDetailsStep::refresh);
    refresh();
}

// Cash and credit have the amount field and a wallet has _txnField; no branch of the constructor
// builds both.
QWidget *PaymentDetailsStep::firstField() const
{
    if (_amount)
        return _amount->edit();
    return _txnField;
}

void PaymentDetailsStep::addAmountField(const QString &caption, const QString &hint)
{
    // The cast holds because the constructor installs a QVBoxLayout before it calls the add
    // methods.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(fieldLabel(caption, this));
    _amount = new AmountField(
        QStringLiteral("paymentAmount"), _translator.tr(QStringLiteral("payment.clearAmount")),
        [this] { _state.clearCashReceived(); }, this);
    _amount->edit()->setPlaceholderText(hint);
    // textEdited reports the user's typing and not setText(), so the text that refresh() writes
    // does not come back to the state as an edit.
    connect(_amount->edit(), &QLineEdit::textEdited, &_state, &PaymentModalProvider::editCashText);
    connect(_amount->edit(), &QLineEdit::returnPressed, this,
            &PaymentDetailsStep::completeFromField);
    layout->addWidget(_amount);
}

void PaymentDetailsStep::completeFromField()
{
    // Enter reaches this even while the button is disabled, so the button's two conditions are
    // tested again here.
    if (_state.canComplete() && !_state.submitting())
        _state.complete();
}

void PaymentDetailsStep::addQuickAmounts()
{
    // The grid starts empty; refreshQuickAmounts() fills it, and reaches this widget as the parent
    // of _quickGrid.
    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("paymentQuickAmounts"));
    _quickGrid = new QGridLayout(grid);
    _quickGrid->setContentsMargins(0, 4, 0, 4);
    _quickGrid->setSpacing(8);
    static_cast<QVBoxLayout *>(layout())->addWidget(grid);
}

void PaymentDetailsStep::refreshQuickAmounts()
{
    const QList<double> amounts = cashSuggestions(_state.shopCountry(), _state.cartTotal());
    // The buttons are deleted at once, which must not happen inside the click of one of them. The
    // amounts are worked out from country and total, so a click that changes just the amount
    // received finds them equal and leaves the buttons alone.
    if (amounts != _quickAmounts) {
        qDeleteAll(_quickButtons);
        _quickButtons.clear();
        _quickAmounts = amounts;
        for (qsizetype index = 0; index < amounts.size(); ++index) {
            const double amount = amounts.at(index);
            auto *button =
                new QPushButton(formatMoney(amount, _format), _quickGrid->parentWidget());
            button->setObjectName(QStringLiteral("paymentQuickAmount"));
            button->setProperty("paymentQuickAmount", true);
            button->setAutoDefault(false);
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &QPushButton::clicked, this,
                    [this, amount] { _state.chooseCashAmount(amount); });
            // Fills the grid row by row: with three columns, index 4 goes to row 1, column 1.
            _quickGrid->addWidget(button, int(index / kQuickColumns), int(index % kQuickColumns));
            _quickButtons.append(button);
        }
    }
    for (qsizetype index = 0; index < _quickButtons.size(); ++index) {
        QPushButton *button = _quickButtons.at(index);
        // The mark follows the amount received and not the click, so a typed amount equal to a
        // suggestion marks its button too. _quickAmounts and _quickButtons share their indexes and
        // have to change together.
        const bool chosen = _quickAmounts.at(index) == _state.cashReceived();
        // A new button has no such property yet, which reads as false, so it is restyled just if
        // it is the chosen one.
        if (button->property("chosen").toBool() != chosen) {
            button->setProperty("chosen", chosen);
            repolish(button);
        }
    }
    // An empty grid would still take up its margins and the spacing of the column.
    _quickGrid->parentWidget()->setVisible(!_quickButtons.isEmpty());
}

void PaymentDetailsStep::addChangeBox()
{
    _changeBox = new QFrame(this);
    _changeBox->setObjectName(QStringLiteral("paymentChangeBox"));
    auto *caption = new QLabel(_translator.tr(QStringLiteral("payment.change")), _changeBox);
    caption->setObjectName(QStringLiteral("paymentChangeCaption"));
    _changeAmount = new QLabel(_changeBox);
    _changeAmount->setObjectName(QStringLiteral("paymentChangeAmount"));
    auto *row = new QHBoxLayout(_changeBox);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(caption);
    row->addStretch(1);
    row->addWidget(_changeAmount);
    static_cast<QVBoxLayout *>(layout())->addWidget(_changeBox);
}

void PaymentDetailsStep::addWalletField()
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(fieldLabel(_translator.tr(QStringLiteral("payment.txnId")).toUpper(), this));
    // Takes the text from the state once; refresh() does not touch this field.
    auto *field = new QLineEdit(_state.txnId(), this);
    field->setObjectName(QStringLiteral("paymentTxnId"));
    field->setProperty("paymentBigField", true);
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(_translator.tr(QStringLiteral("payment.txnIdPlaceholder")));
    connect(field, &QLineEdit::textEdited, &_state, &PaymentModalProvider::setTxnId);
    layout->addWidget(field);
    _txnField = field;
}

void PaymentDetailsStep::addCreditCustomer()
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("paymentCreditCustomer"));
    // The avatar and the name stay blank here; refresh() fills them from the selected customer.
    _customerAvatar = avatarLabel(card);
    _customerName = new QLabel(card);
    _customerName->setObjectName(QStringLiteral("paymentCreditCustomerName"));
    _customerName->setTextFormat(Qt::PlainText);
    auto *caption = new QLabel(_translator.tr(QStringLiteral("customers.credit_sale")), card);
    caption->setObjectName(QStringLiteral("paymentCreditCaption"));
    auto *change = new QPushButton(QStringLiteral("Change"), card);
    change->setObjectName(QStringLiteral("paymentChangeCustomer"));
    change->setProperty("paymentLink", true);
    change->setAutoDefault(false);
    change->setCursor(Qt::PointingHandCursor);
    connect(change, &QPushButton::clicked, &_state,
            [this] { _state.showStep(PaymentStep::customer); });
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(_customerName);
    text->addWidget(caption);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(_customerAvatar);
    row->addLayout(text, 1);
    row->addWidget(change);
    static_cast<QVBoxLayout *>(layout())->addWidget(card);
}

void PaymentDetailsStep::refresh()
{
    const bool submitting = _state.submitting();
    if (_amount) {
        // The clear button needs an amount above zero, so a typed "0" does not bring it up.
        _amount->display(_state.cashText(), _state.cashReceived() > 0);
        // Read-only rather than disabled, so the field keeps the focus while the payment is
        // submitted.
        _amount->edit()->setReadOnly(submitting);
    }
    if (_quickGrid)
        refreshQuickAmounts();
    if (_changeBox) {
        const bool covered = coversTotal(_state.cashReceived(), _state.cartTotal());
        _changeBox->setVisible(covered);
        // Set even while the box is hidden, so the amount is current when the box appears.
        _changeAmount->setText(formatMoney(_state.change(), _format));
    }
    if (_customerName) {
        const std::optional<Customer> &customer = _state.selectedCustomer();
        // With no customer selected the card shows the word "Customer", and the avatar letter is
        // worked out from an empty name.
        _customerName->setText(customer ? customer->name : QStringLiteral("Customer"));
        _customerAvatar->setText(avatarLetter(customer ? customer->name : QString()));
    }
    _back->setEnabled(!submitting);
    _complete->setEnabled(_state.canComplete() && !submitting);
    _complete->setLoading(submitting);
}

} // namespace corvanta
