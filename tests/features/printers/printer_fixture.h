#pragma once

#include "support/print_service_fixture.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace corvanta::test {

// A printer on the loopback network that keeps every byte it receives.
class LoopbackPrinter : public QObject
{
public:
    LoopbackPrinter()
    {
        _server.listen(QHostAddress::LocalHost);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket] { received += socket->readAll(); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++closed; });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    int port() const { return _server.serverPort(); }

    QByteArray received;
    int connections = 0;
    // Connections the sender has closed: a job's last byte has come by then.
    int closed = 0;

private:
    QTcpServer _server;
};

// A print service whose printers are reached for real.
struct RealPrinters : PrintServiceFixture
{
    RealPrinters()
    {
        service.transportFor = [this](const PrinterProfile &profile) {
            return service.defaultTransport(profile);
        };
    }
};

} // namespace corvanta::test
