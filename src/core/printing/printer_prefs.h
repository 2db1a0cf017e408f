#pragma once

#include "core/printing/printer_profile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace corvanta {

class Preferences;

// The device's printers and the default printer of each role, kept in the preferences so that
// every screen prints to the same printers. Profiles that cannot be read are skipped, and vanish
// from the file at the next write, since writers store only what `profiles()` returned. Every
// change moves `revision`; screens that show printers reload when it moves. Errors of the
// preferences store pass to the caller.
class PrinterPrefs : public QObject
{
    Q_OBJECT

public:
    explicit PrinterPrefs(Preferences &preferences, QObject *parent = nullptr);

    int revision() const { return _revision; }

    // The readable profiles in the order they were first saved.
    QList<PrinterProfile> profiles() const;

    std::optional<QString> defaultPrinterId(PrinterRole role) const;
    // The profile the role's default id names, when it exists and has that role.
    std::optional<PrinterProfile> defaultPrinter(PrinterRole role) const;

    // Replaces the profile with the same id in its place, or appends it. The first printer saved
    // for a role becomes its default; a stored default is never replaced here.
    void saveProfile(const PrinterProfile &profile);
    // Without an id the role has no default any more. The id is not checked.
    void setDefaultPrinter(PrinterRole role, const std::optional<QString> &id);
    // When the removed printer was a default, the first remaining printer of its role takes over.
    void deleteProfile(const QString &id);

Q_SIGNALS:
    void revisionChanged(int revision);

private:
    void writeProfiles(const QList<PrinterProfile> &profiles);
    void bumpRevision();

    Preferences &_preferences;
    int _revision = 0;
};

} // namespace corvanta
