#pragma once

#include "domain/role.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QString>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace corvanta {

class Translator;

// The rounded surface of a settings card, roomier on wide layouts. Its content goes into
// column().
class SettingsSurface : public QFrame
{
    Q_OBJECT

public:
    explicit SettingsSurface(bool wide, QWidget *parent = nullptr);
    QVBoxLayout *column() const { return _column; }

private:
    QVBoxLayout *_column;
};

// A card's bold title, upper-cased, with an optional description below it.
QWidget *settingsCardTitle(const QString &title, const QString &description = {});

// A tinted rounded square holding an icon.
QWidget *settingsIconBox(char16_t icon, QColor colour, int size);

// The label upper-cased at the start and the value at the end, with a faint line under it.
QWidget *settingsInfoRow(const QString &label, QWidget *value, bool divider);

// The translation of "staff." + the wire text in lower case, else the wire text with spaces.
QString roleLabel(const Translator &translator, std::optional<Role> role);
QString rolesLabel(const Translator &translator, const std::optional<QList<Role>> &roles);
QLabel *roleBadge(const Translator &translator, const std::optional<QList<Role>> &roles);
// Puts other roles into a badge made by roleBadge.
void showRoles(QLabel *badge, const Translator &translator,
               const std::optional<QList<Role>> &roles);

// One choice per application language, each in its own script; choosing one switches the
// application's language.
QWidget *languageCard(Translator &translator, bool wide);

// On or off for the sound cues.
QWidget *soundCard(const Translator &translator, bool wide, bool enabled,
                   std::function<void(bool)> onChanged);
// Marks the choice of a card made by soundCard, keeping its buttons.
void showSoundChoice(QWidget *soundCard, bool enabled);

QWidget *settingsCopyright(const Translator &translator, int year);

} // namespace corvanta
