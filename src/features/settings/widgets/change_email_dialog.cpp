/*
 * Changes the account's e-mail address in two steps within one form. The first sends the new
 * address and the current password and, on success, swaps those fields for a code field; the
 * second sends the code and updates the user held by the auth provider. _requestedEmail marks the
 * step and holds the address the code belongs to, and the single button runs whichever step is
 * current. The changed signal reports the final success.
 */
#include "features/settings/widgets/change_email_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/widgets/app_toast.h"
#include "features/settings/widgets/form_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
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
    , _app(app)
    , _description(new QLabel)
    , _email(field(QStringLiteral("changeEmailAddress"),
                   app.translator->tr(QStringLiteral("settings.newEmail"))))
    , _password(field(QStringLiteral("changeEmailPassword"),
                      app.translator->tr(QStringLiteral("settings.currentPassword"))))
    , _code(field(QStringLiteral("changeEmailCode"),
                  app.translator->tr(QStringLiteral("settings.emailCode"))))
    , _action(new QPushButton(app.translator->tr(QStringLiteral("settings.sendCode"))))
{
    setObjectName(QStringLiteral("changeEmailForm"));
    const Translator &translator = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    auto *title = new QLabel(translator.tr(QStringLiteral("settings.changeEmail")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    column->addWidget(title);
    _description->setTextFormat(Qt::PlainText); // names the typed address
    _description->setWordWrap(true);
    _description->hide();
    column->addWidget(_description);
    _password->setEchoMode(QLineEdit::Password);
    _code->hide();
    // Enter in each field goes through the button, and click() does nothing while it is disabled,
    // so Enter cannot start a second request either.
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
}

// Empties the field even if the form is closed before the first step succeeds. The child widgets
// still exist here, as QWidget deletes them only after this body.
ChangeEmailForm::~ChangeEmailForm()
{
    _password->clear();
}

bool ChangeEmailForm::isOnCodeStep() const
{
    return !_requestedEmail.isEmpty();
}

// Runs the first step. An empty address after trimming or an empty password ends it silently; the
// password itself is not trimmed, as spaces may belong to it. On failure the fields keep their
// text for another try.
QCoro::Task<> ChangeEmailForm::requestCode()
{
    const QString email = _email->text().trimmed();
    if (_busy || email.isEmpty() || _password->text().isEmpty())
        co_return;
    QPointer<ChangeEmailForm> self(this);
    AppContext &app = _app;
    setBusy(true);
    JsonObject body;
    body.insert(QStringLiteral("newEmail"), email);
    body.insert(QStringLiteral("currentPassword"), _password->text());
    try {
        ApiRequestOptions options;
        options.body = JsonValue(body);
        const QString path = QStringLiteral("/users/me/request-email-change");
        co_await app.api->post(path, std::move(options));
        if (!self)
            co_return;
        AppToast::success(this, app.translator->tr(QStringLiteral("settings.otpSent")));
        // Set only after the request has succeeded; from here isOnCodeStep is true and the button
        // verifies instead of asking for a code.
        _requestedEmail = email;
        _password->clear();
        _email->hide();
        _password->hide();
        _description->setText(app.translator->tr(QStringLiteral("auth.confirmEmailDesc")) + u'\n' +
                              email);
        _description->show();
        _code->show();
        _code->setFocus();
        _action->setText(app.translator->tr(QStringLiteral("auth.verifyButton")));
    } catch (const std::exception &error) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("request e-mail change"));
        if (!self)
            co_return;
        AppToast::error(this, writeErrorMessage(*app.translator, error,
                                                QStringLiteral("Failed to request email change")));
    }
    // Reached after success as well as failure, as the same button is needed for the next step.
    if (self)
        setBusy(false);
}

QCoro::Task<> ChangeEmailForm::verifyCode()
{
    const QString code = _code->text().trimmed();
    if (_busy || code.isEmpty())
        co_return;
    QPointer<ChangeEmailForm> self(this);
    AppContext &app = _app;
    // The address the code was requested for, copied so that it outlives the form during the wait.
    const QString email = _requestedEmail;
    setBusy(true);
    JsonObject body;
    body.insert(QStringLiteral("newEmail"), email);
    body.insert(QStringLiteral("code"), code);
    try {
        ApiRequestOptions options;
        options.body = JsonValue(body);
        const QString path = QStringLiteral("/users/me/verify-email-change");
        co_await app.api->post(path, std::move(options));
        // Comes before the check of self: the address has changed on the server even if the form
        // was closed meanwhile. That is why app is a local reference, as the _app member would be
        // gone. Only the e-mail of the copied user is altered.
        if (std::optional<UserInfo> user = app.auth->user()) {
            user->email = email;
            app.auth->updateUser(*user);
        }
        if (!self)
            co_return;
        AppToast::success(this, app.translator->tr(QStringLiteral("settings.emailChanged")));
        // Success returns without clearing the busy state, so the button stays disabled and the
        // code is not sent twice.
        Q_EMIT changed();
        co_return;
    } catch (const std::exception &error) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("verify e-mail change"));
        if (!self)
            co_return;
        AppToast::error(this, writeErrorMessage(*app.translator, error,
                                                QStringLiteral("Failed to verify email")));
    }
    if (self)
        setBusy(false);
}

void ChangeEmailForm::setBusy(bool busy)
{
    _busy = busy;
    _action->setEnabled(!busy);
}

QCoro::Task<> showChangeEmailDialog(QWidget *context, AppContext &app)
{
    return showFormSheet(context, QStringLiteral("changeEmailDialog"), new ChangeEmailForm(app),
                         &ChangeEmailForm::changed);
}

} // namespace corvanta
