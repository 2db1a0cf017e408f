/*
 * Tries to open the preferences once and, only when their format is damaged, moves the file aside
 * and opens the same path again. The parse error is reported before the file is touched, and the
 * flag turns true only after the rename has worked.
 */
#include "core/platform/prefs_recovery.h"

#include "core/observability/error_reporter.h"

#include <QFile>

namespace corvanta {

std::unique_ptr<Preferences> recoverCorruptPrefs(const QString &path, bool *setAside)
{
    if (setAside)
        *setAside = false;
    try {
        return std::make_unique<Preferences>(path);
    } catch (const PreferencesFormatError &) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("recoverCorruptPrefs"));
    }
    const QString corruptPath = path + QStringLiteral(".corrupt");
    // An older damaged file would block the rename, and the store would then never open again.
    QFile::remove(corruptPath);
    // Opening the path again while the damaged file is still there would only fail to parse a
    // second time.
    if (!QFile::rename(path, corruptPath))
        throw PreferencesIoError("cannot set aside the damaged preferences file");
    qWarning("The preferences did not parse and start empty; the old file is kept as %s",
             qUtf8Printable(corruptPath));
    if (setAside)
        *setAside = true;
    return std::make_unique<Preferences>(path);
}

} // namespace corvanta
