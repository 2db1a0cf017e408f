/*
 * Swaps the reporter's log path and restores the one it found, so nested captures must end in
 * reverse order.
 */
#include "support/error_log_capture.h"

#include "core/observability/error_reporter.h"

#include <QFile>

namespace corvanta::test {

ErrorLogCapture::ErrorLogCapture()
    : _previous(ErrorReporter::logPath())
{
    ErrorReporter::setLogPath(path());
}

ErrorLogCapture::~ErrorLogCapture()
{
    ErrorReporter::setLogPath(_previous);
}

QStringList ErrorLogCapture::lines() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result = QString::fromUtf8(file.readAll()).split(u'\n');
    // Two ended lines split into three pieces, the last one empty; an empty file gives just that
    // piece.
    if (result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace corvanta::test
