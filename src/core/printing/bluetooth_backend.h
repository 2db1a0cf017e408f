#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <optional>

namespace corvanta {

// Lets the waiting side stop a worker's connection: the worker registers how to close its socket,
// and a cancel closes it at once (or as soon as it is registered), so that a late connection can
// print nothing after the user was told the job failed.
class BtCancellation
{
public:
    // Runs `close` now when already cancelled, else on cancel. Cleared with an empty function.
    void setCloser(std::function<void()> close);
    void cancel();
    bool isCancelled() const;

private:
    mutable std::mutex _mutex;
    bool _cancelled = false;
    std::function<void()> _close;
};

// A failure of a send as the platform layer reports it: the code is "not_found", "unavailable",
// "connect_failed" or "write_failed".
struct BtSendError
{
    QString code;
    QString message;

    friend bool operator==(const BtSendError &, const BtSendError &) = default;
};

// The platform's Bluetooth functions, called on a worker thread with plain data in and out. An
// implementation keeps no state between calls, so calls may run at the same time.
class BluetoothBackend
{
public:
    virtual ~BluetoothBackend() = default;

    // The paired devices as maps with "name", "address", "deviceClass", "majorClass" and "spp".
    virtual QList<QVariantMap> bondedDevices() = 0;
    // A Bluetooth radio is present.
    virtual bool isAvailable() = 0;
    // Connects to the device's serial port service, writes the bytes (none: only connects) and
    // closes; nothing on success.
    virtual std::optional<BtSendError> send(QString address, QByteArray bytes,
                                            BtCancellation &cancellation) = 0;
};

// Twelve hexadecimal digits, with ":" or "-" anywhere and blanks around them; nothing otherwise.
std::optional<quint64> parseBluetoothAddress(const QString &text);
// Six upper-case pairs joined by ":", most significant first ("00:11:22:33:44:AB").
QString formatBluetoothAddress(quint64 address);

} // namespace corvanta
