#pragma once

#include <QStringList>
#include <QtMessageHandler>

namespace corvanta::test {

// Collects every message logged through Qt while it exists, so that tests can check what reached
// the log (and that no secret did). One at a time.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    const QStringList &messages() const { return _messages; }
    bool mentions(const QString &text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList _messages;
    QtMessageHandler _previous;
};

} // namespace corvanta::test
