#pragma once

#include "core/printing/printer_transport.h"

#include <QString>

#include <chrono>

namespace corvanta {

// Raw TCP to a printer on the shop's network (port 9100 as a rule). Each job opens its own
// connection and closes it again.
class NetworkPrinterTransport : public RawPrinterTransport
{
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{6000};

    NetworkPrinterTransport(QString host, int port,
                            std::chrono::milliseconds timeout = kConnectTimeout);

    const QString &host() const { return _host; }
    int port() const { return _port; }
    std::chrono::milliseconds timeout() const { return _timeout; }

    // connectFailed when the printer cannot be reached within the time limit, writeFailed when
    // the connection breaks while the job is written or closed.
    QCoro::Task<void> send(QByteArray bytes) override;

private:
    QString _host;
    int _port;
    std::chrono::milliseconds _timeout;
};

} // namespace corvanta
