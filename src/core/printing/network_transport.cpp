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

// Resumes at the first of: the socket emitting `signal`, a socket error, or `limit` passing.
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
    limitTimer.start(limit);
    co_await qCoro(&wake, &SettleNotifier::settled);
    co_return *outcome;
}

} // namespace

NetworkPrinterTransport::NetworkPrinterTransport(QString host, int port,
                                                 std::chrono::milliseconds timeout,
                                                 std::chrono::milliseconds writeStallLimit)
    : _host(std::move(host))
    , _port(port)
    , _timeout(timeout)
    , _writeStallLimit(writeStallLimit)
{}

QCoro::Task<void> NetworkPrinterTransport::send(QByteArray bytes)
{
    // Copied before the first wait: the caller may drop the transport once the job is under way.
    const QString host = _host;
    const auto port = quint16(_port);
    const auto timeout = _timeout;
    const auto stallLimit = _writeStallLimit;

    // Set by any error from here on, also one that comes between two waits.
    bool broken = false;
    QTcpSocket socket;
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &socket,
                     [&broken] { broken = true; });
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
    const auto stalled = [&socket] {
        socket.abort();
        return PrintFailure(PrintFailureCode::writeFailed, QStringLiteral("timeout"));
    };
    if (socket.write(bytes) != bytes.size())
        throw writeFailed();
    while (!broken && socket.bytesToWrite() > 0) {
        const SocketWait progress =
            co_await awaitSocket(&socket, &QTcpSocket::bytesWritten, stallLimit);
        if (progress == SocketWait::timedOut)
            throw stalled();
    }
    if (broken)
        throw writeFailed();
    co_await QCoro::sleepFor(kSettleBeforeClose);
    // A printer that hung up after taking the job has nothing left to close.
    if (socket.state() == QAbstractSocket::UnconnectedState)
        co_return;
    socket.disconnectFromHost();
    if (socket.state() == QAbstractSocket::UnconnectedState)
        co_return;
    const SocketWait closed = co_await awaitSocket(&socket, &QTcpSocket::disconnected, stallLimit);
    if (closed == SocketWait::timedOut)
        throw stalled();
    if (closed == SocketWait::failed)
        throw writeFailed();
}

} // namespace corvanta
