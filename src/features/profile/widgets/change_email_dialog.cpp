#include "features/profile/widgets/change_email_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/form_sheet.h"
#include "features/profile/providers/account_provider.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLineEdit *field(const QString &objectName, const QString &hint)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    return edit;
}

} // namespace

ChangeEmailForm::ChangeEmailForm(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _translator(*app.translator)
    , _provider(
          new AccountProvider(UserSettingsApiService(*app.api), *app.auth, *app.translator, this))
    , _description(new QLabel)
    , _email(field(QStringLiteral("changeEmailAddress"),
                   app.translator->tr(QStringLiteral("settings.newEmail"))))
    , _password(field(QStringLiteral("changeEmailPassword"),
                      app.translator->tr(QStringLiteral("settings.currentPassword"))))
    , _code(field(QStringLiteral("changeEmailCode"),
                  app.translator->tr(QStringLiteral("settings.emailCode"))))
    , _action(new QPushButton)
{
    setObjectName(QStringLiteral("changeEmailForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    auto *title = new QLabel(_translator.tr(QStringLiteral("settings.changeEmail")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    column->addWidget(title);
    _description->setTextFormat(Qt::PlainText); // names the typed address
    _description->setWordWrap(true);
    column->addWidget(_description);
    _password->setEchoMode(QLineEdit::Password);
    for (QLineEdit *edit : {_email, _password, _code}) {
        column->addWidget(edit);
        connect(edit, &QLineEdit::returnPressed, _action, &QPushButton::click);
    }
    _action->setObjectName(QStringLiteral("changeEmailAction"));
    column->addWidget(_action);
    connect(_action, &QPushButton::clicked, this, [this] {
        if (isOnCodeStep())
            verifyCode();
        else
            requestCode();
    });

    connect(_provider, &AccountProvider::changed, this, &ChangeEmailForm::render);
    connect(_provider, &AccountProvider::codeSent, this, &ChangeEmailForm::showCodeSent);
    connect(_provider, &AccountProvider::emailChanged, this, [this] {
        AppToast::success(this, _translator.tr(QStringLiteral("settings.emailChanged")));
        Q_EMIT changed();
    });
    connect(_provider, &AccountProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    render();
}

ChangeEmailForm::~ChangeEmailForm()
{
    _password->clear();
}

bool ChangeEmailForm::isOnCodeStep() const
{
    return !_provider->pendingEmail().isEmpty();
}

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

void ChangeEmailForm::render()
{
    const bool codeStep = isOnCodeStep();
    _email->setVisible(!codeStep);
    _password->setVisible(!codeStep);
    _description->setVisible(codeStep);
    if (codeStep)
        _description->setText(_translator.tr(QStringLiteral("auth.confirmEmailDesc")) + u'\n' +
                              _provider->pendingEmail());
    _code->setVisible(codeStep);
    _action->setText(_translator.tr(codeStep ? QStringLiteral("auth.verifyButton")
                                             : QStringLiteral("settings.sendCode")));
    _action->setEnabled(!_provider->isBusy());
}

// The password is not kept once it has served.
void ChangeEmailForm::showCodeSent()
{
    AppToast::success(this, _translator.tr(QStringLiteral("settings.otpSent")));
    _password->clear();
    _code->setFocus();
}

QCoro::Task<> showChangeEmailDialog(QWidget *context, AppContext &app)
{
    return showFormSheet(context, QStringLiteral("changeEmailDialog"), new ChangeEmailForm(app),
                         &ChangeEmailForm::changed);
}

} // namespace corvanta
