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
    // The longest a printer may go without taking any more of the job, and the longest its
    // connection may take to close: a printer that accepts the connection and then stops reading
    // (out of paper, cover open, hung) would otherwise keep the sender waiting for ever. A printer
    // that prints slowly keeps taking the job as it prints, however long the job is.
    static constexpr std::chrono::milliseconds kWriteStallLimit{10000};

    NetworkPrinterTransport(QString host, int port,
                            std::chrono::milliseconds timeout = kConnectTimeout,
                            std::chrono::milliseconds writeStallLimit = kWriteStallLimit);

    const QString &host() const { return _host; }
    int port() const { return _port; }
    std::chrono::milliseconds timeout() const { return _timeout; }

    // connectFailed when the printer cannot be reached within the time limit, writeFailed when
    // the connection breaks while the job is written or closed, or the printer stops taking it
    // (the message is then "timeout").
    QCoro::Task<void> send(QByteArray bytes) override;

private:
    QString _host;
    int _port;
    std::chrono::milliseconds _timeout;
    std::chrono::milliseconds _writeStallLimit;
};

} // namespace corvanta
