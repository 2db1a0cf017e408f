/*
 * Shows a form for the user's name and a new password, sends it as a patch to /users/me and puts
 * the answer into the signed-in user held by auth. save() is a coroutine that the form may not
 * outlive, so after the request it checks a QPointer before touching the form again. Success
 * raises the saved signal, which showEditProfileDialog() hands to the sheet; failure shows a toast
 * and enables the button again.
 */
#include "features/settings/widgets/edit_profile_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/widgets/app_toast.h"
#include "domain/json_reader.h"
#include "features/settings/widgets/form_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

EditProfileForm::EditProfileForm(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _name(new QLineEdit)
    , _password(new QLineEdit)
    , _save(new QPushButton(app.translator->tr(QStringLiteral("common.save"))))
{
    setObjectName(QStringLiteral("editProfileForm"));
    const Translator &translator = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    auto *title = new QLabel(translator.tr(QStringLiteral("settings.editProfile")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    column->addWidget(title);
    _name->setObjectName(QStringLiteral("profileNameField"));
    _name->setPlaceholderText(translator.tr(QStringLiteral("auth.name")));
    // With nobody signed in the field stays empty and shows its placeholder.
    if (const auto &user = app.auth->user())
        _name->setText(user->name);
    column->addWidget(_name);
    _password->setObjectName(QStringLiteral("profilePasswordField"));
    _password->setEchoMode(QLineEdit::Password);
    _password->setPlaceholderText(translator.tr(QStringLiteral("auth.newPassword")));
    column->addWidget(_password);
    _save->setObjectName(QStringLiteral("profileSave"));
    column->addWidget(_save);
    connect(_save, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<> EditProfileForm::save()
{
    const QString name = _name->text().trimmed();
    // A name of blanks counts as empty after trimming and ends here without a message. _saving
    // keeps a second call from sending while the first still waits.
    if (name.isEmpty() || _saving)
        co_return;
    QPointer<EditProfileForm> self(this);
    _saving = true;
    _save->setEnabled(false);
    JsonObject body;
    body.insert(QStringLiteral("name"), name);
    // An empty password is left out of the body, so a change of name alone sends no password.
    // Unlike the name, the password is not trimmed.
    if (!_password->text().isEmpty())
        body.insert(QStringLiteral("password"), _password->text());
    // Copies the reference into the coroutine, as _app must not be read through a form that is
    // gone after the await. The context itself has to outlive the request.
    AppContext &app = _app;
    try {
        ApiRequestOptions options;
        options.body = JsonValue(body);
        const QString path = QStringLiteral("/users/me");
        const ApiResponse response = co_await app.api->patch(path, std::move(options));
        // Comes before the check of self on purpose: the stored user takes the new name even if
        // the form was closed meanwhile.
        if (std::optional<UserInfo> user = app.auth->user()) {
            const JsonObject answer = response.data.toMap();
            // Falls back to the name that was sent when the answer carries none.
            user->name = JsonReader::strOrNull(answer, "name").value_or(name);
            app.auth->updateUser(*user);
        }
        if (!self)
            co_return;
        AppToast::success(this, app.translator->tr(QStringLiteral("settings.profileUpdated")));
        Q_EMIT saved();
    } catch (const std::exception &error) {
        // Has to run inside the handler, since std::current_exception() is empty outside it.
        ErrorReporter::report(std::current_exception(), QStringLiteral("edit profile"));
        if (!self)
            co_return;
        AppToast::error(this, writeErrorMessage(*app.translator, error,
                                                QStringLiteral("Failed to update profile")));
    }
    // Checked again because a listener to saved() may have destroyed the form.
    if (!self)
        co_return;
    _saving = false;
    _save->setEnabled(true);
}

QCoro::Task<> showEditProfileDialog(QWidget *context, AppContext &app)
{
    return showFormSheet(context, QStringLiteral("editProfileDialog"), new EditProfileForm(app),
                         &EditProfileForm::saved);
}

} // namespace corvanta
