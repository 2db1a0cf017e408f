#include "core/observability/error_log_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvanta {

void appendToLogFile(const QString &path, const QByteArray &line, qint64 maxSize)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    if (info.exists() && info.size() + line.size() > maxSize) {
        const QString older = path + QStringLiteral(".1");
        QFile::remove(older);
        // A file that cannot be moved (another program holds it) starts over in place.
        if (!QFile::rename(path, older))
            mode = QIODevice::WriteOnly | QIODevice::Truncate;
    }
    QFile file(path);
    if (file.open(mode))
        file.write(line);
}

} // namespace corvanta
