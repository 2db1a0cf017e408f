#pragma once

#include "domain/user_info.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace corvanta {

class Router;
class Translator;
struct AppContext;

// One tab of the settings page.
struct SettingsSectionDef
{
    QString id;
    QString title;
    QString description;
    char16_t icon;
};

// The tabs the user may see, in their fixed order. The backend decides what each request may do;
// these only guide the user to what their role can use.
QList<SettingsSectionDef> settingsSectionsFor(const Translator &translator,
                                              const std::optional<UserInfo> &user);

// "settings.tax.title" with the shop's own name for its tax; "" without a user or tax settings.
QString settingsTaxTitle(const Translator &translator, const std::optional<UserInfo> &user);

// The first two words' first letters, upper-cased; "?" when there are none.
QString settingsInitials(const QString &name);

// What the settings pages open that belongs to other parts of the program.
struct SettingsActions
{
    std::function<void(QWidget *context)> editProfile;
    std::function<void(QWidget *context)> securityPin;
    std::function<void(const QString &location)> go;
};

// The cards of one tab's panel, all wide; `sound` carries the page's sound flag and its setter.
QWidget *settingsPanel(AppContext &app, const SettingsActions &actions, const QString &id,
                       bool soundEnabled, const std::function<void(bool)> &setSound);

// The signed-in user's profile card: name, e-mail and roles, with the edit button.
QWidget *settingsProfileCard(AppContext &app, const SettingsActions &actions, bool wide);

} // namespace corvanta
