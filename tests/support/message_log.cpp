/*
 * Stands in as Qt's message handler while it lives; the handler is a plain function, so it finds
 * the object through a pointer guarded by a mutex.
 */
#include "support/message_log.h"

#include <QMutex>

namespace corvanta::test {

namespace {
QMutex activeMutex;
MessageLog *active = nullptr;
} // namespace

MessageLog::MessageLog()
{
    QMutexLocker lock(&activeMutex);
    Q_ASSERT(active == nullptr);
    active = this;
    _previous = qInstallMessageHandler(&MessageLog::handle);
}

MessageLog::~MessageLog()
{
    // The earlier handler returns before the pointer is cleared; a call already under way then
    // finds null and drops its message.
    qInstallMessageHandler(_previous);
    QMutexLocker lock(&activeMutex);
    active = nullptr;
}

bool MessageLog::mentions(const QString &text) const
{
    for (const QString &message : _messages) {
        if (message.contains(text))
            return true;
    }
    return false;
}

void MessageLog::handle(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&activeMutex);
    if (active != nullptr)
        active->_messages.append(message);
}

} // namespace corvanta::test
