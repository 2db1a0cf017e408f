#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace corvanta::test {

// Sends what ErrorReporter writes to a log file of its own while it exists, so that a test can
// read the lines its errors left.
class ErrorLogCapture
{
public:
    ErrorLogCapture();
    ~ErrorLogCapture();
    ErrorLogCapture(const ErrorLogCapture &) = delete;
    ErrorLogCapture &operator=(const ErrorLogCapture &) = delete;

    QString path() const { return _dir.filePath(QStringLiteral("errors.log")); }
    // The lines written so far, without their line ends.
    QStringList lines() const;

private:
    QTemporaryDir _dir;
    QString _previous;
};

} // namespace corvanta::test
