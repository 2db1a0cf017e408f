#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QKeyEvent;

namespace corvanta {

// One keyboard shortcut: its keys in the key-text grammar ("mod+/ | ?", "g h").
struct ShortcutSpec
{
    QString id;
    QString keys;
    // The help sheet's section: "global", "nav", "posSearch", "posCart", "posActions",
    // "payment" or "lists".
    QString section;
    // "both", or "desktop" for keys that only the installed desktop program offers.
    QString platform;
};

// The one vocabulary of shortcuts, in its order.
const QList<ShortcutSpec> &shortcutTable();
const QHash<QString, ShortcutSpec> &shortcutsById();

// The keys of a shortcut; std::invalid_argument "unknown shortcut: <id>" for an id the table lacks.
QString shortcutKeys(const QString &id);
// The same look-up for ids that a handler builds ("tender" + n).
const ShortcutSpec &shortcutSpec(const QString &id);

// Whether a key event presses the keys of a shortcut of the table.
bool matchesShortcut(const QKeyEvent &event, const char *id);

// The rows of a section in table order; none for an unknown section.
QList<ShortcutSpec> shortcutsIn(const QString &section);

} // namespace corvanta
