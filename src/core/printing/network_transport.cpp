#include "core/printing/network_transport.h"

#include "core/network/shared_outcome.h"
#include "core/printing/print_failure.h"

#include <QTcpSocket>
#include <QTimer>

#include <QCoroSignal>
#include <QCoroTimer>

namespace corvanta {

namespace {

// Some printers drop what is still in flight when the connection closes right after the job.
constexpr std::chrono::milliseconds kSettleBeforeClose{150};

enum class SocketWait { done, failed, timedOut };

// Resumes at the first of: the socket emitting `signal`, a socket error, or `limit` passing
// (no limit when it is negative).
template <typename Signal>
QCoro::Task<SocketWait> awaitSocket(QTcpSocket *socket, Signal signal,
                                    std::chrono::milliseconds limit)
{
    SettleNotifier wake;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    std::optional<SocketWait> outcome;
    const auto settle = [&wake, &outcome](SocketWait result) {
        if (outcome)
            return;
        outcome = result;
        // Resumed from the event loop, never from inside the socket's own signal: the waiter may
        // destroy the socket next.
        QMetaObject::invokeMethod(&wake, &SettleNotifier::settled, Qt::QueuedConnection);
    };
    QObject::connect(socket, signal, &wake, [settle] { settle(SocketWait::done); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &wake,
                     [settle] { settle(SocketWait::failed); });
    QObject::connect(&limitTimer, &QTimer::timeout, &wake,
                     [settle] { settle(SocketWait::timedOut); });
    if (limit.count() >= 0)
        limitTimer.start(limit);
    co_await qCoro(&wake, &SettleNotifier::settled);
    co_return *outcome;
}

} // namespace

NetworkPrinterTransport::NetworkPrinterTransport(QString host, int port,
                                                 std::chrono::milliseconds timeout)
    : _host(std::move(host))
    , _port(port)
    , _timeout(timeout)
{}

QCoro::Task<void> NetworkPrinterTransport::send(QByteArray bytes)
{
    // Copied before the first wait: the caller may drop the transport once the job is under way.
    const QString host = _host;
    const auto port = quint16(_port);
    const auto timeout = _timeout;
    constexpr std::chrono::milliseconds noLimit{-1};

    QTcpSocket socket;
    socket.connectToHost(host, port);
    SocketWait connected = SocketWait::failed;
    if (socket.state() != QAbstractSocket::UnconnectedState)
        connected = co_await awaitSocket(&socket, &QTcpSocket::connected, timeout);
    if (connected == SocketWait::timedOut) {
        socket.abort();
        throw PrintFailure(PrintFailureCode::connectFailed, QStringLiteral("timeout"));
    }
    if (connected == SocketWait::failed)
        throw PrintFailure(PrintFailureCode::connectFailed, socket.errorString());

    const auto writeFailed = [&socket] {
        return PrintFailure(PrintFailureCode::writeFailed, socket.errorString());
    };
    if (socket.write(bytes) != bytes.size())
        throw writeFailed();
    while (socket.bytesToWrite() > 0) {
        const SocketWait written =
            co_await awaitSocket(&socket, &QTcpSocket::bytesWritten, noLimit);
        if (written == SocketWait::failed)
            throw writeFailed();
    }
    co_await QCoro::sleepFor(kSettleBeforeClose);
    // A printer that hung up after taking the job has nothing left to close.
    if (socket.state() == QAbstractSocket::UnconnectedState)
        co_return;
    socket.disconnectFromHost();
    if (socket.state() == QAbstractSocket::UnconnectedState)
        co_return;
    const SocketWait closed = co_await awaitSocket(&socket, &QTcpSocket::disconnected, noLimit);
    if (closed == SocketWait::failed)
        throw writeFailed();
}

} // namespace corvanta
