#include "core/printing/network_transport.h"
#include "core/printing/print_failure.h"

#include "support/await.h"
#include "support/qt_printers.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

// A printer on the loopback network that keeps what it is sent.
class LoopbackPrinter : public QObject
{
public:
    explicit LoopbackPrinter(bool hangUpOnFirstBytes = false)
    {
        connect(&_server, &QTcpServer::newConnection, this, [this, hangUpOnFirstBytes] {
            QTcpSocket *peer = _server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this, [this, peer, hangUpOnFirstBytes] {
                const QByteArray bytes = peer->readAll();
                if (bytes.isEmpty())
                    return;
                received += bytes;
                _lastByte.start();
                if (hangUpOnFirstBytes)
                    peer->abort();
            });
            connect(peer, &QTcpSocket::disconnected, this, [this] {
                quietBeforeClose = _lastByte.elapsed();
                closed = true;
            });
        });
        _server.listen(QHostAddress::LocalHost);
    }

    int port() const { return _server.serverPort(); }

    QByteArray received;
    bool closed = false;
    qint64 quietBeforeClose = -1;

private:
    QTcpServer _server;
    QElapsedTimer _lastByte;
};

// The failure that sending ends in, or nothing when it succeeds.
std::optional<PrintFailure> sendFailure(NetworkPrinterTransport transport, const QByteArray &job)
{
    try {
        await(transport.send(job));
    } catch (const PrintFailure &failure) {
        return failure;
    }
    return std::nullopt;
}

TEST(NetworkTransportTest, DeliversTheWholeJobThenWaitsBeforeClosing)
{
    LoopbackPrinter printer;
    // Small enough for the printer to have read it all by the time the sender has flushed it.
    QByteArray job(qsizetype(16) * 1024, '\0');
    for (qsizetype i = 0; i < job.size(); ++i)
        job[i] = char(i * 7 % 251);

    EXPECT_EQ(sendFailure(NetworkPrinterTransport("127.0.0.1", printer.port()), job), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return printer.closed; }));
    EXPECT_EQ(printer.received.size(), job.size());
    EXPECT_TRUE(printer.received == job);
    // The printer's own reading, in the same event loop, eats into the pause it sees.
    EXPECT_GE(printer.quietBeforeClose, 100);
}

TEST(NetworkTransportTest, ARefusedConnectionFailsToConnectWithTheSocketsMessage)
{
    quint16 port = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        port = gone.serverPort();
    }
    const auto failure = sendFailure(NetworkPrinterTransport("127.0.0.1", port), "job");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), PrintFailureCode::connectFailed);
    EXPECT_EQ(failure->message(), QString("Connection refused"));
}

TEST(NetworkTransportTest, APrinterThatDoesNotAnswerTimesOut)
{
    // A listener whose queue is full drops further connection attempts unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const quint16 port = ntohs(address.sin_port);
    QTcpSocket queued;
    queued.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(queued.waitForConnected(2000));

    QElapsedTimer clock;
    clock.start();
    const auto failure = sendFailure(NetworkPrinterTransport("127.0.0.1", port, 300ms), "job");
    const qint64 elapsed = clock.elapsed();
    ::close(listener);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->toString(), QString("PrintFailure(connectFailed: timeout)"));
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 3000);
}

// How a send ended, kept apart from the test's frame: a send that never ends must not write into
// a test that has already failed.
struct SendOutcome
{
    bool done = false;
    std::optional<PrintFailure> failure;
};

QCoro::Task<> sendInto(NetworkPrinterTransport transport, QByteArray job,
                       std::shared_ptr<SendOutcome> outcome)
{
    try {
        co_await transport.send(std::move(job));
    } catch (const PrintFailure &failure) {
        outcome->failure = failure;
    }
    outcome->done = true;
}

// A printer that takes the connection and then reads nothing (out of paper, cover open): the job
// fills the connection's buffers and the sender must give up rather than wait for ever.
TEST(NetworkTransportTest, APrinterThatStopsReadingFailsToWriteWithinTheLimit)
{
    // The connection is taken by the system's queue and never read from.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    const int smallBuffer = 4096;
    ASSERT_EQ(::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);

    auto outcome = std::make_shared<SendOutcome>();
    QElapsedTimer clock;
    clock.start();
    sendInto(NetworkPrinterTransport("127.0.0.1", ntohs(address.sin_port), 6000ms, 300ms),
             QByteArray(qsizetype(32) * 1024 * 1024, 'x'), outcome);
    const bool ended = QTest::qWaitFor([&] { return outcome->done; }, 15000);
    const qint64 elapsed = clock.elapsed();
    ::close(listener);

    ASSERT_TRUE(ended) << "the send still waits after " << elapsed << " ms";
    ASSERT_TRUE(outcome->failure);
    EXPECT_EQ(outcome->failure->toString(), QString("PrintFailure(writeFailed: timeout)"));
    EXPECT_GE(elapsed, 300);
}

TEST(NetworkTransportTest, AConnectionThatBreaksWhileWritingFailsToWrite)
{
    LoopbackPrinter printer(true);
    const auto failure = sendFailure(NetworkPrinterTransport("127.0.0.1", printer.port()),
                                     QByteArray(qsizetype(64) * 1024 * 1024, 'x'));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), PrintFailureCode::writeFailed);
    EXPECT_FALSE(failure->message().isEmpty());
}

} // namespace
