#pragma once

#include <QString>

#include <exception>

namespace corvanta {

// The one sink for caught errors. Callers report from any catch block, including the global
// handlers, and then go on with their own handling, so reporting returns at once and never throws.
// Each error leaves one line — the UTC time, the context, the error's type and a short message,
// with secrets scrubbed — in "errors.log" in the application's local data folder (rolled over to
// "errors.log.1" past kMaxLogSize), and on standard error when that is a terminal or
// CORVANTA_ERRORS_TO_STDERR is set to anything but "0". Nothing is sent anywhere.
class ErrorReporter
{
public:
    static constexpr qint64 kMaxLogSize = 1024 * 1024;

    // `context` names the place, such as "SyncEngine.drain row=" and the row concerned.
    static void report(const std::exception_ptr &error, const QString &context = {}) noexcept;

    // The log file used from now on; an empty path restores the default.
    static void setLogPath(const QString &path);
    static QString logPath();
};

} // namespace corvanta
