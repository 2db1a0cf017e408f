#pragma once

#include <QByteArray>
#include <QString>

namespace corvanta {

// Appends a line to the log file at `path`, creating its folder. Before the file would grow past
// `maxSize` bytes it becomes "<path>.1", replacing the older one, and a new file begins: the log
// never takes much more than twice `maxSize`. Failures are silent: the log is a courtesy.
void appendToLogFile(const QString &path, const QByteArray &line, qint64 maxSize);

} // namespace corvanta
