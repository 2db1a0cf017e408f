#include "features/profile/widgets/edit_profile_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/form_sheet.h"
#include "features/profile/providers/account_provider.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

EditProfileForm::EditProfileForm(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _provider(
          new AccountProvider(UserSettingsApiService(*app.api), *app.auth, *app.translator, this))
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

    connect(_provider, &AccountProvider::changed, this,
            [this] { _save->setEnabled(!_provider->isBusy()); });
    connect(_provider, &AccountProvider::profileSaved, this, [this, translator = app.translator] {
        AppToast::success(this, translator->tr(QStringLiteral("settings.profileUpdated")));
        Q_EMIT saved();
    });
    connect(_provider, &AccountProvider::failed, this,
            [this](const QString &message) { AppToast::error(this, message); });
}

EditProfileForm::~EditProfileForm()
{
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
                         &EditProfileForm::saved);
}

} // namespace corvanta
