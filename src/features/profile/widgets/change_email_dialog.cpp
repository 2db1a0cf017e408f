/*
 * Runs the change of e-mail address as one form with two panels, one visible at a time. The form
 * does not store its step: isOnCodeStep() derives it from the provider's pending address, and
 * render() sets texts, visibility and buttons from that, the fields and the busy flag. Typing and
 * provider changes both lead to render(), so the click handlers never switch panels themselves. A
 * sent code, a finished change and a failure arrive as provider signals of their own.
 */
#include "features/profile/widgets/change_email_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_sheet.h"
#include "features/profile/providers/account_provider.h"
#include "features/profile/widgets/account_dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvanta {

// Makes both panels up front, so that moving between the steps only hides widgets and keeps their
// input. The translator is held by reference and read by later renders, so it must outlive them.
ChangeEmailForm::ChangeEmailForm(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _translator(*app.translator)
    , _provider(
          new AccountProvider(UserSettingsApiService(*app.api), *app.auth, *app.translator, this))
    , _email(accountField(QStringLiteral("changeEmailAddress")))
    , _password(accountField(QStringLiteral("changeEmailPassword")))
    , _code(accountField(QStringLiteral("changeEmailCode"), QStringLiteral("123456")))
{
    setObjectName(QStringLiteral("changeEmailForm"));
    const AccountDialogFrame frame = accountDialogFrame(this, AppIcons::mail);
    _title = frame.title;

    _requestStep = new QWidget;
    auto *request = new QVBoxLayout(_requestStep);
    request->setContentsMargins(0, 0, 0, 0);
    request->setSpacing(0);
    request->addWidget(accountCaption(_translator.tr(QStringLiteral("settings.newEmail"))));
    request->addSpacing(8);
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
    request->addWidget(_email);
    request->addSpacing(16);
    request->addWidget(accountCaption(_translator.tr(QStringLiteral("settings.currentPassword"))));
    request->addSpacing(8);
    _password->setEchoMode(QLineEdit::Password);
    // Asks the input method not to store the password or offer predictions from it.
    _password->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    request->addWidget(_password);
    request->addSpacing(8);
    request->addWidget(accountHint(_translator.tr(QStringLiteral("settings.currentPasswordWhy"))));
    frame.content->addWidget(_requestStep);

    _verifyStep = new QWidget;
    auto *verify = new QVBoxLayout(_verifyStep);
    verify->setContentsMargins(0, 0, 0, 0);
    verify->setSpacing(8);
    verify->addWidget(accountCaption(_translator.tr(QStringLiteral("auth.otpLabel"))));
    _code->setAlignment(Qt::AlignCenter);
    // Only a hint to the input method: it does not stop other characters typed on a hardware
    // keyboard.
    _code->setInputMethodHints(Qt::ImhDigitsOnly);
    // font() gives a copy, so the spacing takes effect only once the font is set back.
    QFont spaced = _code->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    _code->setFont(spaced);
    verify->addWidget(_code);
    _codeSentTo = accountHint(QString());
    _codeSentTo->setObjectName(QStringLiteral("changeEmailCodeSentTo"));
    _codeSentTo->setAlignment(Qt::AlignCenter);
    verify->addWidget(_codeSentTo);
    frame.content->addWidget(_verifyStep);

    frame.content->addSpacing(24);
    const AccountDialogFooter footer = accountDialogFooter(QStringLiteral("changeEmail"));
    _secondary = footer.secondary;
    _action = footer.primary;
    frame.content->addWidget(footer.bar);

    // Connected after all the widgets exist, because render() touches both panels and both buttons
    // without null checks.
    for (QLineEdit *edit : {_email, _password, _code})
        connect(edit, &QLineEdit::textChanged, this, &ChangeEmailForm::render);
    // One button serves both steps, so the step is looked up at the moment of the click.
    connect(_action, &QPushButton::clicked, this, [this] {
        if (isOnCodeStep())
            verifyCode();
        else
            requestCode();
    });
    connect(_secondary, &QPushButton::clicked, this, [this] {
        if (isOnCodeStep())
            _provider->backToRequest();
        else
            Q_EMIT closeRequested();
    });
    connect(_provider, &AccountProvider::changed, this, &ChangeEmailForm::render);
    connect(_provider, &AccountProvider::codeSent, this, &ChangeEmailForm::showCodeSent);
    connect(_provider, &AccountProvider::emailChanged, this, [this] {
        AppToast::success(this, _translator.tr(QStringLiteral("settings.emailChanged")));
        // Sent before closeRequested(), so listeners learn of the new address before the dialog is
        // asked to close.
        Q_EMIT changed();
        Q_EMIT closeRequested();
    });
    connect(_provider, &AccountProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    render();
}

ChangeEmailForm::~ChangeEmailForm()
{
    // Emptied without drawing the form again: by now the program may be taking down the
    // translations and the session the drawing reads.
    const QSignalBlocker quiet(_password);
    _password->clear();
}

bool ChangeEmailForm::isOnCodeStep() const
{
    return !_provider->pendingEmail().isEmpty();
}

// The click handler drops the returned task and relies on the provider's signals for the outcome;
// a caller that needs to wait can await it.
QCoro::Task<> ChangeEmailForm::requestCode()
{
    const QString email = _email->text();
    const QString password = _password->text();
    return _provider->requestEmailChange(email, password);
}

QCoro::Task<> ChangeEmailForm::verifyCode()
{
    const QString code = _code->text();
    return _provider->verifyEmailChange(code);
}

// Sets everything from the current state and keeps none of its own, so it can run after any event
// and as often as needed.
void ChangeEmailForm::render()
{
    const bool codeStep = isOnCodeStep();
    const bool busy = _provider->isBusy();
    _title->setText(_translator
                        .tr(codeStep ? QStringLiteral("settings.verifyOtp")
                                     : QStringLiteral("settings.changeEmail"))
                        .toUpper());
    _requestStep->setVisible(!codeStep);
    _verifyStep->setVisible(codeStep);
    // The address the code went to, as the device shows it: not a translated text.
    _codeSentTo->setText(QStringLiteral("Code sent to ") + _provider->pendingEmail());
    _action->setText(
        _translator
            .tr(codeStep ? QStringLiteral("common.verify") : QStringLiteral("common.continue"))
            .toUpper());
    _action->setBusy(busy);
    // The address and the code are trimmed for this test but the password is not, since spaces can
    // be part of one: two spaces count as a password, but not as an address or a code.
    _action->setEnabled(
        !busy && (codeStep ? !_code->text().trimmed().isEmpty()
                           : !_email->text().trimmed().isEmpty() && !_password->text().isEmpty()));
    _secondary->setText(
        _translator.tr(codeStep ? QStringLiteral("common.back") : QStringLiteral("common.cancel"))
            .toUpper());
    // Locked during a request, so that Back or Cancel cannot be clicked while its answer is
    // pending.
    _secondary->setEnabled(!busy);
}

// The password is not kept once it has served.
void ChangeEmailForm::showCodeSent()
{
    AppToast::success(this, _translator.tr(QStringLiteral("settings.otpSent")));
    // After Back the empty field keeps the continue button off until the password is typed again.
    _password->clear();
    _code->setFocus();
}

QCoro::Task<> showChangeEmailDialog(QWidget *context, AppContext &app)
{
    return showFormSheet(context, QStringLiteral("changeEmailDialog"), new ChangeEmailForm(app),
                         &ChangeEmailForm::closeRequested, kAccountDialogSheet);
}

} // namespace corvanta
