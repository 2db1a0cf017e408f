#include "core/platform/prefs_recovery.h"

#include <QFile>

namespace corvanta {

std::unique_ptr<Preferences> recoverCorruptPrefs(const QString &path)
{
    try {
        return std::make_unique<Preferences>(path);
    } catch (const PreferencesFormatError &error) {
        qWarning("Setting aside a preferences file that does not parse: %s", error.what());
    }
    const QString corruptPath = path + QStringLiteral(".corrupt");
    // An older damaged file would block the rename, and the store would then never open again.
    QFile::remove(corruptPath);
    if (!QFile::rename(path, corruptPath))
        throw PreferencesIoError("cannot set aside the damaged preferences file");
    return std::make_unique<Preferences>(path);
}

} // namespace corvanta
