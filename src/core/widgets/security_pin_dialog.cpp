/*
 * Asks for a security PIN in a modal sheet and returns it to a waiting coroutine, creating the PIN
 * through the API client first when the reason is notSetup. Control passes from
 * showSecurityPinModal through chosenPin into ask, which stays suspended until finishWith or
 * reject closes the sheet. The closing value carries the outcome: a valid QVariant holds the PIN,
 * an invalid one means no answer. While _busy is set during a set-up request, submitting,
 * cancelling and dismissing are all refused, so one dialog never runs two requests at once.
 */
#include "core/widgets/security_pin_dialog.h"

#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/services/security_pin_setup.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/digit_field.h"
#include "core/widgets/icon_view.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace corvanta {

namespace {

// Passed to SheetDialog as the maximum width of the panel.
constexpr int kPanelWidth = 400;

QLabel *centredLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QLineEdit *secretField(const QString &objectName, const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(hint);
    return field;
}

// The fallback is a function-local static, so the returned reference stays valid after the call
// even when no Translator is attached to the widget.
const Translator &translatorOf(const QWidget *context)
{
    static const Translator english;
    const Translator *attached = Translator::of(context);
    return attached ? *attached : english;
}

} // namespace

// The services struct is copied but holds references, so the API client and the auth provider must
// outlive the wait. The dialog is gone once chosenPin resumes, which is why it is neither deleted
// nor touched here.
QCoro::Task<std::optional<QString>> showSecurityPinModal(QWidget *context, SecurityPinReason reason,
                                                         SecurityPinServices services)
{
    auto *dialog = new SecurityPinDialog(context, reason, services);
    std::optional<QString> chosen = co_await dialog->chosenPin();
    co_return chosen;
}

SecurityPinDialog::SecurityPinDialog(QWidget *context, SecurityPinReason reason,
                                     SecurityPinServices services)
    : SheetDialog(context, kPanelWidth)
    , _reason(reason)
    , _services(services)
    , _title(centredLabel(QStringLiteral("securityPinTitle"), this))
    , _description(centredLabel(QStringLiteral("securityPinDescription"), this))
    , _pin(secretField(QStringLiteral("securityPinField"), QStringLiteral("••••••"), this))
    , _cancel(new QPushButton(this))
    , _submit(new BusyButton(QString(), BusyLook::spinnerAlone, this))
{
    setObjectName(QStringLiteral("securityPinDialog"));
    panel()->setObjectName(QStringLiteral("securityPinPanel"));

    auto *icon = new IconView(isSetup() ? AppIcons::lockReset : AppIcons::pin, 28,
                              QColor(AppColors::primary), this);
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.12f);
    icon->setBadge({tint, 56, 28});

    // Caps the entry at six digits; the lower bound of four is left to canSubmit, because a
    // shorter text is normal while the user is still typing.
    restrictToDigits(_pin, kMaximumLength);
    _pin->setAlignment(Qt::AlignCenter);
    _pin->setProperty("error", reason == SecurityPinReason::invalid);
    connect(_pin, &QLineEdit::textChanged, this, &SecurityPinDialog::refreshButtons);
    connect(_pin, &QLineEdit::returnPressed, this, &SecurityPinDialog::handleSubmit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(_title);
    layout->addSpacing(8);
    layout->addWidget(_description);
    layout->addSpacing(20);
    layout->addWidget(_pin);

    // The notice exists for the invalid reason alone. In the other cases _invalidNotice stays
    // null, and retranslate tests for that.
    if (reason == SecurityPinReason::invalid) {
        _invalidNotice = new QLabel(this);
        _invalidNotice->setObjectName(QStringLiteral("securityPinInvalid"));
        _invalidNotice->setWordWrap(true);
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(new IconView(AppIcons::errorOutline, 16, QColor(AppColors::error), this));
        row->addWidget(_invalidNotice, 1);
        layout->addSpacing(8);
        layout->addLayout(row);
    }

    // These widgets are made for set-up alone, so _password is null in the other modes. Code that
    // reaches for it must check isSetup() or the pointer first.
    if (isSetup()) {
        _protectInfo = centredLabel(QStringLiteral("securityPinProtectInfo"), this);
        _passwordLabel = new QLabel(this);
        _passwordLabel->setObjectName(QStringLiteral("securityPinPasswordLabel"));
        _password =
            secretField(QStringLiteral("securityPinPassword"), QStringLiteral("••••••••"), this);
        _passwordWhy = centredLabel(QStringLiteral("securityPinPasswordWhy"), this);
        connect(_password, &QLineEdit::textChanged, this, &SecurityPinDialog::refreshButtons);
        connect(_password, &QLineEdit::returnPressed, this, &SecurityPinDialog::handleSubmit);
        layout->addSpacing(12);
        layout->addWidget(_protectInfo);
        layout->addSpacing(16);
        layout->addWidget(_passwordLabel);
        layout->addSpacing(6);
        layout->addWidget(_password);
        layout->addSpacing(8);
        layout->addWidget(_passwordWhy);
    }

    _cancel->setObjectName(QStringLiteral("securityPinCancel"));
    _cancel->setProperty("variant", QStringLiteral("outlined"));
    _submit->setObjectName(QStringLiteral("securityPinSubmit"));
    // Enter submits through the fields; no button of a dialog may take it as its default.
    _cancel->setAutoDefault(false);
    _submit->setAutoDefault(false);
    connect(_cancel, &QPushButton::clicked, this, &SecurityPinDialog::reject);
    connect(_submit, &QPushButton::clicked, this, &SecurityPinDialog::handleSubmit);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_submit, 1);
    layout->addSpacing(24);
    layout->addLayout(buttons);

    // Both calls come last because they read the widgets made above: retranslate fills the labels,
    // and refreshButtons sets the submit button's first state, disabled since the PIN field is
    // empty.
    retranslate();
    refreshButtons();
    // The sheet is not shown until ask runs, so focus waits for the next turn of the event loop.
    // With _pin as the timer's context, the call is dropped if the field is destroyed before then.
    QTimer::singleShot(0, _pin, [pin = _pin] { pin->setFocus(Qt::PopupFocusReason); });
}

SecurityPinDialog::~SecurityPinDialog()
{
    clearSecrets();
}

// For example, "123" is refused for its length and "1234" is enough to verify, while set-up also
// needs a non-empty password. The isSetup() test comes first and short-circuits, which keeps the
// null _password of the other modes from being read.
bool SecurityPinDialog::canSubmit() const
{
    if (_busy || _pin->text().size() < kMinimumLength)
        return false;
    return !isSetup() || !_password->text().isEmpty();
}

// Return in either field and a click on the button both arrive here, and Return is not held back
// by a disabled button, so canSubmit is asked again. The task from submitSetup is not awaited; the
// coroutine runs on by itself and handles its own errors.
void SecurityPinDialog::handleSubmit()
{
    if (!canSubmit())
        return;
    if (!isSetup()) {
        finishWith(_pin->text());
        return;
    }
    submitSetup();
}

QCoro::Task<> SecurityPinDialog::submitSetup()
{
    // The dialog can be destroyed while the request is pending. This pointer then turns null, and
    // it has to be tested before any member is used after the co_await.
    QPointer<SecurityPinDialog> self(this);
    setBusy(true);
    // The PIN is copied before the wait because finishWith needs it afterwards.
    const QString pin = _pin->text();
    const Translator &translator = translatorOf(this);
    try {
        const QString password = _password->text();
        co_await setUpSecurityPin(_services.api, pin, password);
        // The order matters: isVisible() may be called only once self is known to be alive. A
        // dialog that is gone or hidden gets no toast and no closing value, and the session's user
        // is left as it was.
        if (!self || !isVisible())
            co_return;
        // Marks the PIN as set on the session's user, so later reads of that user see it without a
        // new fetch. Nothing is updated when no user is signed in.
        if (const std::optional<UserInfo> &user = _services.auth.user())
            _services.auth.updateUser(user->copyWith({.hasSecurityPin = true}));
        // The toast takes the dialog as its context, so it is raised before finishWith closes the
        // sheet. The dialog is still busy at this point, which is no obstacle because finishWith
        // does not go through the check in reject.
        AppToast::success(this, translator.tr(QStringLiteral("security.pinSetSuccess")));
        finishWith(pin);
    } catch (const ApiException &error) {
        // Reported before the liveness test, so a failure is recorded even when the dialog has
        // gone in the meantime.
        ErrorReporter::report(std::current_exception(), QStringLiteral("security PIN set-up"));
        if (!self || !isVisible())
            co_return;
        AppToast::error(this,
                        writeErrorMessage(translator, error,
                                          translator.tr(QStringLiteral("security.setupFailed"))));
        // Makes the dialog usable again with both fields still filled, so the user can correct one
        // and retry.
        setBusy(false);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("security PIN set-up"));
        if (!self || !isVisible())
            co_return;
        AppToast::error(this, translator.tr(QStringLiteral("security.setupFailed")));
        setBusy(false);
    }
}

QCoro::Task<std::optional<QString>> SecurityPinDialog::chosenPin()
{
    // The dialog no longer exists after this line. What follows may use the local value but no
    // member.
    const QVariant value = co_await ask();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

// An invalid QVariant is what chosenPin turns into nullopt. The _busy test also covers direct
// callers, whom the disabled cancel button would not stop.
void SecurityPinDialog::reject()
{
    if (_busy)
        return;
    clearSecrets();
    closeWith(QVariant());
}

void SecurityPinDialog::finishWith(const QString &pin)
{
    // Clearing the field does not empty pin, because callers pass a separate QString and not a
    // reference into the line edit.
    clearSecrets();
    closeWith(pin);
}

void SecurityPinDialog::clearSecrets()
{
    _pin->clear();
    if (_password)
        _password->clear();
}

void SecurityPinDialog::setBusy(bool busy)
{
    // The flag is set first because refreshButtons, at the end, reads it through canSubmit.
    _busy = busy;
    setDismissible(!busy);
    _cancel->setEnabled(!busy);
    _submit->setBusy(busy);
    retranslate();
    refreshButtons();
}

void SecurityPinDialog::refreshButtons()
{
    _submit->setEnabled(canSubmit());
}

void SecurityPinDialog::changeEvent(QEvent *event)
{
    // Lets an open dialog change language in place; what has been typed is kept, since retranslate
    // sets labels and button texts only.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    SheetDialog::changeEvent(event);
}

void SecurityPinDialog::retranslate()
{
    const Translator &t = translatorOf(this);
    // Hides QObject::tr inside this function, so the keys below are looked up in the Translator.
    const auto tr = [&t](const char *key) { return t.tr(QString::fromLatin1(key)); };
    _title->setText(isSetup() ? tr("security.setupPinTitle") : tr("security.verifyPinTitle"));
    _description->setText(isSetup() ? tr("security.setupPinDesc") : tr("security.verifyPinDesc"));
    if (_invalidNotice)
        _invalidNotice->setText(tr("security.invalidPin"));
    if (isSetup()) {
        _protectInfo->setText(tr("security.pinProtectInfo"));
        _passwordLabel->setText(tr("settings.currentPassword"));
        _passwordWhy->setText(tr("security.pinPasswordWhy"));
    }
    _cancel->setText(tr("common.cancel"));
    _submit->setText(isSetup() ? tr("security.saveAndContinue") : tr("security.confirm"));
}

} // namespace corvanta
