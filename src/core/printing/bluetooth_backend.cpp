/*
 * Holds the cancel handshake between a waiting thread and a Bluetooth worker, and converts
 * addresses between text and number. Whichever comes second, the cancel or the registration of the
 * closer, runs the closer, and it does so outside the lock.
 */
#include "core/printing/bluetooth_backend.h"

#include <QRegularExpression>

namespace corvanta {

void BtCancellation::setCloser(std::function<void()> close)
{
    std::unique_lock lock(_mutex);
    if (_cancelled && close) {
        // The mutex is not recursive, so a closer that asks isCancelled() would deadlock if the
        // lock were still held.
        lock.unlock();
        close();
        return;
    }
    _close = std::move(close);
}

void BtCancellation::cancel()
{
    std::function<void()> close;
    {
        const std::lock_guard lock(_mutex);
        _cancelled = true;
        close = std::move(_close);
        // A moved-from function has no specified content; clearing it ensures that a second
        // cancel() finds nothing to run.
        _close = nullptr;
    }
    if (close)
        close();
}

bool BtCancellation::isCancelled() const
{
    const std::lock_guard lock(_mutex);
    return _cancelled;
}

std::optional<quint64> parseBluetoothAddress(const QString &text)
{
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{12}")));
    QString digits = text.trimmed();
    digits.remove(u':');
    digits.remove(u'-');
    if (!hex.match(digits).hasMatch())
        return std::nullopt;
    return digits.toULongLong(nullptr, 16);
}

QString formatBluetoothAddress(quint64 address)
{
    QStringList pairs;
    // Shift 40 takes the highest of the six bytes and shift 0 the lowest; bits above 48 are
    // ignored.
    for (int shift = 40; shift >= 0; shift -= 8)
        pairs.append(
            QStringLiteral("%1").arg((address >> shift) & 0xFF, 2, 16, QChar(u'0')).toUpper());
    return pairs.join(u':');
}

} // namespace corvanta
