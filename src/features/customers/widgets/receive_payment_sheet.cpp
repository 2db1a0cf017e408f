/*
 * Runs a payment in two steps: a customer is picked, then an amount is typed, a tender chosen and
 * the whole confirmed. rebuild() replaces the content whenever _customer is set or cleared, while
 * refresh() brings the existing widgets in line with _typed, _method and _submitting; handlers
 * change that state first and then call one of the two. confirm() is a coroutine that sends the
 * payment, and _submitting holds off keys, the way back and a second confirm until it ends.
 * showReceivePaymentSheet() opens the sheet and turns its closing value into a bool.
 */
#include "features/customers/widgets/receive_payment_sheet.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/app_audio.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money.h"
#include "core/shop/money_format.h"
#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/numpad_amount_display.h"
#include "core/widgets/numpad_confirm_button.h"
#include "core/widgets/numpad_entry.h"
#include "core/widgets/numpad_grid.h"
#include "features/customers/providers/customer_writes.h"
#include "features/customers/utils/payment_amount.h"
#include "features/customers/widgets/customer_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The button shows only an icon, so the label serves as accessible name and tooltip. It refuses
// focus so that a click does not pull the keyboard away from the sheet. It has no parent until the
// caller adds it to a layout.
QToolButton *roundButton(char16_t glyph, const QString &label, const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(IconView::toIcon(glyph, 18, QColor(AppColors::muted)));
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QStringList offeredMethods(const AppContext &app)
{
    // The two arms meet in a temporary optional, whose life the reference extends to the end of
    // the function. Without an auth provider or a user, the tenders are asked for with no country.
    const std::optional<UserInfo> &user = app.auth ? app.auth->user() : std::nullopt;
    return tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::quickPay);
}

} // namespace

// Members are initialised in the order the header declares them, so _methods must stay declared
// before _method, which reads it. _locked records whether a customer was given at opening and
// stays fixed, even though _customer may change later.
ReceivePaymentSheet::ReceivePaymentSheet(AppContext &app, std::optional<Customer> customer,
                                         QWidget *parent)
    : NumpadSheetBody(parent)
    , _app(app)
    , _payment(new CustomerPayment(*app.api, *app.translator, QStringLiteral("customers: payment"),
                                   this))
    , _locked(customer.has_value())
    , _customer(std::move(customer))
    , _methods(offeredMethods(app))
    // The first tender the market offers: never a cash pill that is not there.
    , _method(_methods.isEmpty() ? QStringLiteral("CASH") : _methods.first())
    , _column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("receivePaymentSheet"));
    _column->setContentsMargins(20, 16, 20, 20);
    _column->setSpacing(12);
    rebuild();
}

const QString &ReceivePaymentSheet::offlineSyncId() const
{
    return _payment->offlineSyncId();
}

double ReceivePaymentSheet::amount() const
{
    return toMoney(typedAmount(_typed));
}

bool ReceivePaymentSheet::isValid() const
{
    // The test for a customer comes first in the chain, so the due is not read while none is
    // chosen.
    const double value = amount();
    return _customer && isAcceptableAmount(value) && !exceedsDue(value, _customer->totalDue);
}

void ReceivePaymentSheet::rebuild()
{
    // Deleted later, not at once: rebuild() can be running inside a signal of the back button or
    // the picker, both of which live in the old content and must outlast their own emit.
    if (_content)
        _content->deleteLater();
    // These point into the old content. Only the payment step sets them again, and a null _confirm
    // tells refresh() that there is nothing to update.
    _display = nullptr;
    _fullDue = nullptr;
    _overDue = nullptr;
    _confirm = nullptr;
    _pills.clear();
    _content = new QWidget(this);
    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    if (_customer) {
        column->addWidget(buildPaymentStep());
        // The sheet itself takes the focus so that typed keys reach it; in the picker step the
        // search field gets it instead.
        setFocus();
    } else {
        auto *picker = new CustomerPicker(*_app.api, *_app.translator, *_app.format);
        connect(picker, &CustomerPicker::chosen, this, &ReceivePaymentSheet::choose);
        column->addWidget(picker);
        picker->searchInput()->setFocus();
    }
    _column->addWidget(_content, 0, Qt::AlignTop);
    refresh();
}

QWidget *ReceivePaymentSheet::buildHeader()
{
    const Translator &translator = *_app.translator;
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The way back exists only for a customer picked in this sheet. The picker step and a sheet
    // opened for one customer show the badge in its place.
    if (_customer && !_locked) {
        auto *back = roundButton(AppIcons::arrowBack, translator.tr(QStringLiteral("common.back")),
                                 QStringLiteral("receivePaymentBack"));
        connect(back, &QToolButton::clicked, this, &ReceivePaymentSheet::backToPicker);
        row->addWidget(back);
    } else {
        auto *badge = new IconView(AppIcons::payments, 20, QColor(AppColors::success));
        QColor tint(AppColors::success);
        tint.setAlphaF(0.12f);
        badge->setBadge({tint, 36, 10});
        row->addWidget(badge);
    }
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(
        _customer ? _customer->name : translator.tr(QStringLiteral("customers.receive_payment")));
    title->setObjectName(QStringLiteral("receivePaymentTitle"));
    // Without this QLabel guesses the format, and a customer name containing something like <b>
    // would be rendered as markup.
    title->setTextFormat(Qt::PlainText);
    QString subtitle = translator.tr(QStringLiteral("customers.pickCustomer"));
    if (_customer) {
        // A due of zero and a credit both read as nothing due; the amount of a credit is not
        // shown.
        subtitle = _customer->totalDue > 0
                       ? translator.tr(QStringLiteral("customers.total_due")) +
                             QStringLiteral(": ") + formatTotal(_customer->totalDue, *_app.format)
                       : translator.tr(QStringLiteral("customers.noDue"));
    }
    auto *caption = new QLabel(subtitle);
    caption->setObjectName(QStringLiteral("receivePaymentSubtitle"));
    caption->setTextFormat(Qt::PlainText);
    caption->setProperty("muted", true);
    titles->addWidget(title);
    titles->addWidget(caption);
    row->addLayout(titles, 1);
    auto *close = roundButton(AppIcons::close, translator.tr(QStringLiteral("common.close")),
                              QStringLiteral("receivePaymentClose"));
    // Closes without a result, unlike confirm(), which passes true.
    connect(close, &QToolButton::clicked, this, [this] { closeNumpadSheet(this); });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget *ReceivePaymentSheet::buildPaymentStep()
{
    const Translator &translator = *_app.translator;
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _display = new NumpadAmountDisplay(currencySymbol(_app.format->currency));
    column->addWidget(_display);
    const double due = _customer->totalDue;
    // With nothing owed there is no such button, and _fullDue stays null as rebuild() left it.
    if (due > 0) {
        _fullDue = new QPushButton(translator.tr(QStringLiteral("customers.fullDue")) +
                                   QStringLiteral(" · ") + formatTotal(due, *_app.format));
        _fullDue->setObjectName(QStringLiteral("receivePaymentFullDue"));
        _fullDue->setFocusPolicy(Qt::NoFocus);
        connect(_fullDue, &QPushButton::clicked, this, [this] {
            // The due is put in as typed text, not as a number, so further keys edit it like an
            // amount entered by hand.
            _typed = dueAsTyped(_customer->totalDue);
            refresh();
        });
        column->addWidget(_fullDue, 0, Qt::AlignHCenter);
    }
    // Created in either case and only shown or hidden by refresh(). Its text can be fixed here
    // because a change of customer rebuilds the whole step.
    _overDue = new QLabel(
        due > 0 ? translator.trParams(QStringLiteral("customers.overDue"),
                                      {{QStringLiteral("due"), formatTotal(due, *_app.format)}})
                : translator.tr(QStringLiteral("customers.noDue")));
    _overDue->setObjectName(QStringLiteral("receivePaymentOverDue"));
    _overDue->setTextFormat(Qt::PlainText);
    _overDue->setAlignment(Qt::AlignCenter);
    column->addWidget(_overDue);

    auto *pills = new QHBoxLayout;
    pills->setSpacing(8);
    // The code "CASH" gives the text key "payment.cash". The lambda copies the code, as the loop's
    // reference does not last until the click, and the "code" property lets refresh() find the
    // selected pill.
    for (const QString &code : std::as_const(_methods)) {
        auto *pill =
            new QPushButton(translator.tr(QStringLiteral("payment.") + code.toLower()).toUpper());
        pill->setObjectName(QStringLiteral("receivePaymentMethod"));
        pill->setProperty("code", code);
        pill->setProperty("numpadMode", true);
        pill->setFocusPolicy(Qt::NoFocus);
        connect(pill, &QPushButton::clicked, this, [this, code] {
            _method = code;
            refresh();
        });
        pills->addWidget(pill, 1);
        _pills.append(pill);
    }
    column->addLayout(pills);
    auto *grid = new NumpadGrid;
    connect(grid, &NumpadGrid::keyTapped, this, &ReceivePaymentSheet::handleNumpad);
    column->addWidget(grid);
    _confirm = new NumpadConfirmButton;
    _confirm->setObjectName(QStringLiteral("receivePaymentConfirm"));
    connect(_confirm, &QPushButton::clicked, this, &ReceivePaymentSheet::handleConfirm);
    column->addWidget(_confirm);
    return step;
}

void ReceivePaymentSheet::refresh()
{
    // rebuild() calls this in the picker step too, where neither a customer nor the payment
    // widgets exist.
    if (!_customer || !_confirm)
        return;
    _display->setTyped(_typed);
    const bool over = exceedsDue(typedAmount(_typed), _customer->totalDue);
    _overDue->setVisible(over);
    for (QPushButton *pill : std::as_const(_pills)) {
        // Style rules on a property are not evaluated again by setting it, hence the unpolish and
        // polish of each pill.
        pill->setProperty("selected", pill->property("code").toString() == _method);
        pill->style()->unpolish(pill);
        pill->style()->polish(pill);
    }
    // The amount joins the button's text only while it is valid, so the button does not name a sum
    // that confirm() would refuse.
    const bool valid = isValid();
    QString label = _app.translator->tr(QStringLiteral("customers.receive_payment"));
    if (valid)
        label += QStringLiteral(" · ") + formatMoney(amount(), *_app.format);
    _confirm->setText(label);
    _confirm->setBusy(_submitting);
    _confirm->setEnabled(valid && !_submitting);
}

void ReceivePaymentSheet::handleNumpad(const QString &key)
{
    // A key pressed while a payment is under way is dropped, so it cannot alter the amount on
    // display.
    if (!_customer || _submitting)
        return;
    _typed = applyPaymentKey(_typed, key);
    refresh();
}

void ReceivePaymentSheet::handleConfirm()
{
    // The returned task is dropped on purpose-free terms: a QCoro task starts at once and keeps
    // running without its handle.
    confirm();
}

void ReceivePaymentSheet::choose(const Customer &customer)
{
    // The customer is copied before rebuild() disposes of the picker that sent it. The typed
    // amount is cleared, while the chosen tender is kept.
    _customer = customer;
    _typed.clear();
    rebuild();
}

void ReceivePaymentSheet::backToPicker()
{
    // A locked sheet has no picker to return to, and during a payment the step must stay so that a
    // failure can be shown on it.
    if (_locked || _submitting)
        return;
    _customer.reset();
    _typed.clear();
    rebuild();
}

QCoro::Task<> ReceivePaymentSheet::confirm()
{
    // isValid() also guarantees a customer, which the lines below dereference.
    if (!isValid() || _submitting)
        co_return;
    // The sheet may be closed and destroyed while the answer is awaited. This pointer turns null
    // then, and it has to be tested before any member is touched again.
    QPointer<ReceivePaymentSheet> self(this);
    _submitting = true;
    refresh();
    // Id, tender and amount are taken before the coroutine suspends, so a later tap on another
    // pill does not change what is sent.
    QString customerId = _customer->id;
    QString method = _method;
    const double value = amount();
    const std::optional<QString> problem =
        co_await _payment->record(std::move(customerId), std::move(method), value);
    if (!self)
        co_return;
    // After a failure the sheet stays open with amount and tender kept; _submitting is cleared
    // before refresh() so that the button can be pressed again.
    if (problem) {
        _submitting = false;
        AppToast::error(this, *problem);
        refresh();
        co_return;
    }
    // On success _submitting stays true, so no second payment can start before the sheet closes.
    // paid() goes out before the close, while the sheet is still up.
    AppAudio(*_app.preferences, _app.audio).play(QString(AppAudio::kSuccess));
    AppToast::success(this, _app.translator->tr(QStringLiteral("customers.payment_success")));
    Q_EMIT paid();
    closeNumpadSheet(this, true);
}

QCoro::Task<bool> showReceivePaymentSheet(QWidget *context, AppContext &app,
                                          std::optional<Customer> customer)
{
    auto *sheet = new ReceivePaymentSheet(app, std::move(customer));
    const QVariant value = co_await showNumpadSheet(context, sheet);
    // A sheet closed without a value yields an invalid QVariant, which toBool() turns into false.
    co_return value.toBool();
}

} // namespace corvanta
