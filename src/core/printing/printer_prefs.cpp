/*
 * Keeps the printer profiles as one JSON array in the preferences, and the default printer's id
 * under a separate key for each role. Nothing is cached: reads decode the stored text again, and
 * saving or deleting a profile rewrites the whole array. Those two also look after the defaults,
 * and each change raises the revision and signals it, so listeners know to read again.
 */
#include "core/printing/printer_prefs.h"

#include "core/platform/preferences.h"

#include <algorithm>

namespace corvanta {

namespace {

const QString kProfilesKey = QStringLiteral("printer_profiles");

QString defaultKey(PrinterRole role)
{
    return role == PrinterRole::label ? QStringLiteral("default_label_printer")
                                      : QStringLiteral("default_receipt_printer");
}

} // namespace

PrinterPrefs::PrinterPrefs(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , _preferences(preferences)
{}

QList<PrinterProfile> PrinterPrefs::profiles() const
{
    const QString stored = _preferences.getString(kProfilesKey).value_or(QString());
    if (stored.isEmpty())
        return {};
    JsonValue decoded;
    try {
        decoded = parseJson(stored.toUtf8());
    } catch (const JsonSyntaxError &) {
        // Written by something else or cut short; the next save replaces it.
        return {};
    }
    QList<PrinterProfile> result;
    for (const JsonValue &element : decoded.toArray()) {
        // An element that fromJson rejects is skipped. Since saves start from this list, it is
        // gone from storage after the next one.
        if (auto profile = PrinterProfile::fromJson(element))
            result.append(std::move(*profile));
    }
    return result;
}

std::optional<QString> PrinterPrefs::defaultPrinterId(PrinterRole role) const
{
    return _preferences.getString(defaultKey(role));
}

std::optional<PrinterProfile> PrinterPrefs::defaultPrinter(PrinterRole role) const
{
    const auto id = defaultPrinterId(role);
    if (!id)
        return std::nullopt;
    const QList<PrinterProfile> all = profiles();
    // The role must match too: a default id whose profile was deleted or has since changed role
    // counts as no default.
    const auto found = std::find_if(all.cbegin(), all.cend(), [&](const PrinterProfile &p) {
        return p.id == *id && p.role == role;
    });
    if (found == all.cend())
        return std::nullopt;
    return *found;
}

void PrinterPrefs::saveProfile(const PrinterProfile &profile)
{
    QList<PrinterProfile> all = profiles();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const PrinterProfile &p) { return p.id == profile.id; });
    if (found != all.end())
        *found = profile;
    else
        all.append(profile);
    writeProfiles(all);
    // The first printer saved for a role becomes its default. The list is written beforehand, so a
    // listener woken by setDefaultPrinter already finds the profile; the revision then rises twice
    // in one save.
    if (!defaultPrinterId(profile.role))
        setDefaultPrinter(profile.role, profile.id);
    bumpRevision();
}

void PrinterPrefs::setDefaultPrinter(PrinterRole role, const std::optional<QString> &id)
{
    if (id)
        _preferences.setString(defaultKey(role), *id);
    else
        _preferences.remove(defaultKey(role));
    bumpRevision();
}

void PrinterPrefs::deleteProfile(const QString &id)
{
    QList<PrinterProfile> kept;
    QList<PrinterProfile> removed;
    for (const PrinterProfile &profile : profiles())
        (profile.id == id ? removed : kept).append(profile);
    writeProfiles(kept);
    for (const PrinterProfile &gone : removed) {
        // An unset default also differs from `id`, so a role without a default is left alone.
        if (defaultPrinterId(gone.role) != id)
            continue;
        // The first remaining profile of the same role, in stored order, takes over. With receipt
        // A and labels B and C, deleting default B makes C the label default; without C the key is
        // removed.
        const auto heir = std::find_if(kept.cbegin(), kept.cend(), [&](const PrinterProfile &p) {
            return p.role == gone.role;
        });
        setDefaultPrinter(gone.role,
                          heir == kept.cend() ? std::nullopt : std::optional<QString>(heir->id));
    }
    bumpRevision();
}

void PrinterPrefs::writeProfiles(const QList<PrinterProfile> &profiles)
{
    JsonArray array;
    for (const PrinterProfile &profile : profiles)
        array.append(profile.toJson());
    _preferences.setString(kProfilesKey, QString::fromUtf8(toJsonBytes(array)));
}

void PrinterPrefs::bumpRevision()
{
    // Raised before the signal, so a listener that asks for the revision gets the new number.
    ++_revision;
    Q_EMIT revisionChanged(_revision);
}

} // namespace corvanta
