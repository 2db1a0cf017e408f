#include "core/observability/error_reporter.h"

#include "core/observability/error_description.h"
#include "core/observability/error_log_file.h"
#include "core/observability/secret_scrubber.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <mutex>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace corvanta {

namespace {

// Texts are cut before scrubbing to bound its cost, and again after it to keep lines short. The
// patterns also hide secrets that a cut has shortened, and the second cut is far shorter anyway.
constexpr qsizetype kScrubbedLength = 8 * 1024;
constexpr qsizetype kContextLength = 200;
constexpr qsizetype kMessageLength = 1000;

struct ReporterState
{
    std::mutex mutex;
    QString logPath;
};

ReporterState &state()
{
    static ReporterState instance;
    return instance;
}

// One line of printable text: line breaks and other control characters become spaces.
QString oneLine(const QString &text, qsizetype maxLength)
{
    QString line = scrubSecrets(text.left(kScrubbedLength));
    for (QChar &c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = u' ';
    }
    if (line.size() > maxLength)
        line = line.left(maxLength) + QStringLiteral("…");
    return line;
}

QString defaultLogPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.isEmpty() ? QString()
                            : QDir(folder).absoluteFilePath(QStringLiteral("errors.log"));
}

bool writesToConsole()
{
    const QByteArray wanted = qgetenv("CORVANTA_ERRORS_TO_STDERR");
    if (!wanted.isEmpty())
        return wanted != "0";
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// "<UTC time> [<context>] <type>: <message>" and the line end; "-" stands for no context.
QByteArray logLine(const std::exception_ptr &error, const QString &context)
{
    const ErrorDescription description = describeError(error);
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QString place =
        context.isEmpty() ? QStringLiteral("-") : oneLine(context, kContextLength);
    QString line = QStringLiteral("%1 [%2] %3").arg(time, place, description.type);
    if (!description.message.isEmpty())
        line += QStringLiteral(": ") + oneLine(description.message, kMessageLength);
    return (line + u'\n').toUtf8();
}

} // namespace

void ErrorReporter::report(const std::exception_ptr &error, const QString &context) noexcept
{
    try {
        // One report at a time, formatting included: lines from many threads stay whole.
        ReporterState &reporter = state();
        const std::lock_guard lock(reporter.mutex);
        const QByteArray line = logLine(error, context);
        const QString path = reporter.logPath.isEmpty() ? defaultLogPath() : reporter.logPath;
        if (!path.isEmpty())
            appendToLogFile(path, line, kMaxLogSize);
        if (writesToConsole()) {
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
            std::fflush(stderr);
        }
    } catch (...) {
        // Reporting must never become a failure of its own.
    }
}

void ErrorReporter::setLogPath(const QString &path)
{
    ReporterState &reporter = state();
    const std::lock_guard lock(reporter.mutex);
    reporter.logPath = path;
}

QString ErrorReporter::logPath()
{
    ReporterState &reporter = state();
    const std::lock_guard lock(reporter.mutex);
    return reporter.logPath.isEmpty() ? defaultLogPath() : reporter.logPath;
}

} // namespace corvanta
