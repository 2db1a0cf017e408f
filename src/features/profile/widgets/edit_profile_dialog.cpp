/*
 * Edits the user's name and, if wanted, the password in a single form. The texts are set once in
 * the constructor; afterwards render() only adjusts the buttons, when the name or the provider
 * changes. save() hands both fields to the provider, whose signals bring the outcome: success
 * shows a toast, emits saved() and asks the dialog to close, while a failure shows its message and
 * leaves the form open with its input.
 */
#include "features/profile/widgets/edit_profile_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_sheet.h"
#include "features/profile/providers/account_provider.h"
#include "features/profile/widgets/account_dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

EditProfileForm::EditProfileForm(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _provider(
          new AccountProvider(UserSettingsApiService(*app.api), *app.auth, *app.translator, this))
    , _name(accountField(QStringLiteral("profileNameField")))
    , _password(accountField(QStringLiteral("profilePasswordField"), QStringLiteral("••••••••")))
{
    setObjectName(QStringLiteral("editProfileForm"));
    const Translator &translator = *app.translator;
    const AccountDialogFrame frame = accountDialogFrame(this, AppIcons::person);
    frame.title->setText(translator.tr(QStringLiteral("settings.editProfile")).toUpper());
    frame.content->addWidget(accountCaption(translator.tr(QStringLiteral("auth.name"))));
    frame.content->addSpacing(8);
    // Filled in before textChanged is connected, so this does not call render(). With no user the
    // field stays empty, and the render() at the end leaves the save button off.
    if (const auto &user = app.auth->user())
        _name->setText(user->name);
    frame.content->addWidget(_name);
    frame.content->addSpacing(20);
    frame.content->addWidget(accountCaption(translator.tr(QStringLiteral("settings.newPassword"))));
    frame.content->addSpacing(8);
    _password->setEchoMode(QLineEdit::Password);
    frame.content->addWidget(_password);
    frame.content->addSpacing(8);
    frame.content->addWidget(
        accountHint(translator.tr(QStringLiteral("settings.newPasswordDesc"))));
    frame.content->addSpacing(24);
    const AccountDialogFooter footer = accountDialogFooter(QStringLiteral("profile"));
    _cancel = footer.secondary;
    _cancel->setText(translator.tr(QStringLiteral("common.cancel")).toUpper());
    _save = footer.primary;
    // Replaces "profileAction", the name that accountDialogFooter() gave the button.
    _save->setObjectName(QStringLiteral("profileSave"));
    _save->setText(translator.tr(QStringLiteral("settings.updateProfile")).toUpper());
    frame.content->addWidget(footer.bar);

    connect(_save, &QPushButton::clicked, this, [this] { save(); });
    connect(_cancel, &QPushButton::clicked, this, &EditProfileForm::closeRequested);
    // The password field has no such connection, because an empty password does not hold back the
    // save button.
    connect(_name, &QLineEdit::textChanged, this, &EditProfileForm::render);
    connect(_provider, &AccountProvider::changed, this, &EditProfileForm::render);
    // Captures the translator as a pointer, since the form has no member for it.
    connect(_provider, &AccountProvider::profileSaved, this, [this, translator = app.translator] {
        AppToast::success(this, translator->tr(QStringLiteral("settings.profileUpdated")));
        Q_EMIT saved();
        Q_EMIT closeRequested();
    });
    connect(_provider, &AccountProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
    render();
}

void EditProfileForm::render()
{
    const bool busy = _provider->isBusy();
    _save->setBusy(busy);
    // A name of three spaces trims to nothing and keeps the button off.
    _save->setEnabled(!busy && !_name->text().trimmed().isEmpty());
    _cancel->setEnabled(!busy);
}

EditProfileForm::~EditProfileForm()
{
    // Nothing in the form listens to this field's textChanged, so clearing it does not draw the
    // form again during teardown.
    _password->clear();
}

QCoro::Task<> EditProfileForm::save()
{
    const QString name = _name->text();
    const QString password = _password->text();
    return _provider->saveProfile(name, password);
}

QCoro::Task<> showEditProfileDialog(QWidget *context, AppContext &app)
{
    return showFormSheet(context, QStringLiteral("editProfileDialog"), new EditProfileForm(app),
                         &EditProfileForm::closeRequested, kAccountDialogSheet);
}

} // namespace corvanta
