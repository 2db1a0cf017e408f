#include "core/keyboard/wedge_scanner_mixin.h"

#include "core/keyboard/focus_utils.h"
#include "core/keyboard/key_matcher.h"
#include "core/platform/clock.h"

#include <QKeyEvent>

namespace corvanta {

namespace {

bool isEnterKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The one printable character that a key typed, if it typed one. Characters made of two UTF-16
// units are left out, like control characters; the toolkit types Delete as one of those.
std::optional<QChar> printableCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F)
        return std::nullopt;
    return text[0];
}

} // namespace

WedgeScannerMixin::WedgeScannerMixin(const Clock &clock, const TickerFactory &tickers)
    : _clock(clock)
    , _lastWedgeKeyAt{clock.now()}
    , _wedgeSettleTimer(tickers(nullptr))
{
    Ticker *timer = _wedgeSettleTimer.get();
    QObject::connect(timer, &Ticker::ticked, timer, [this] { onSettleTimer(); });
}

WedgeScannerMixin::~WedgeScannerMixin()
{
    // A host that forgot to stop must not leave a handler that points at it.
    stopWedgeScanner();
}

void WedgeScannerMixin::startWedgeScanner()
{
    if (_registeredWedgeHandler)
        return;
    _registeredWedgeHandler = KeyClaimBarrier::instance().addHandler(
        [this](const QKeyEvent &event) { return wedgeKeyHandler(event); });
}

void WedgeScannerMixin::stopWedgeScanner()
{
    if (_registeredWedgeHandler)
        KeyClaimBarrier::instance().removeHandler(*std::exchange(_registeredWedgeHandler, {}));
    _wedgeSettleTimer->stop();
    _settleDue = false;
    _settled.clear();
}

bool WedgeScannerMixin::handleWedgeKey(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (shouldIgnoreWedgeKey() || isChordModifierHeld(event))
        return false;

    const KeyTime now{_clock.now(), event.timestamp()};
    const std::chrono::microseconds gap = gapBetween(_lastWedgeKeyAt, now);
    _lastWedgeKeyAt = now;
    if (gap > kBurstGap) {
        const bool settling = _settleDue || _wedgeSettleTimer->isActive();
        Burst burst = takeBurst();
        // By the keys' own times the burst before had settled: only a busy thread kept its
        // delivery back. A shorter pause cuts it off unsent.
        if (gap > kSettleDelay && settling) {
            _settled.append(std::move(burst));
            postDelivery();
        }
    }
    _settleDue = false;

    const bool enter = isEnterKey(event);
    if (enter) {
        _wedgeClosedByEnter = !_wedgeBuffer.isEmpty();
    } else {
        if (const std::optional<QChar> character = printableCharacter(event)) {
            _wedgeBuffer.append(*character);
            _wedgeClosedByEnter = false;
            if (!_wedgeScanning && _wedgeBuffer.size() >= kScanningFrom && showWedgeOverlay())
                setWedgeScanning(true);
        }
    }
    // Every key-down keeps a burst alive, also one that types nothing (the closing Enter, Shift).
    _wedgeSettleTimer->start(kSettleDelay);
    return enter && consumeWedgeEnter();
}

std::chrono::microseconds WedgeScannerMixin::gapBetween(const KeyTime &earlier,
                                                        const KeyTime &later)
{
    if (earlier.stamp == 0 || later.stamp == 0)
        return later.handledAt - earlier.handledAt;
    // An input clock that went back (some wrap after 49 days) starts a new burst.
    constexpr quint64 kLongAgo = 1'000'000;
    const quint64 milliseconds = later.stamp - earlier.stamp;
    if (later.stamp < earlier.stamp || milliseconds > kLongAgo)
        return std::chrono::microseconds::max();
    return std::chrono::milliseconds(qint64(milliseconds));
}

bool WedgeScannerMixin::shouldIgnoreWedgeKey() const
{
    return isTextInputFocused();
}

void WedgeScannerMixin::onSettleTimer()
{
    _wedgeSettleTimer->stop();
    // The tick may come before keys that were typed in time but still wait for the thread: they
    // are handled first, and one of them may carry the burst on.
    _settleDue = true;
    postDelivery();
}

WedgeScannerMixin::Burst WedgeScannerMixin::takeBurst()
{
    ++_wedgeBurstSerial;
    setWedgeScanning(false);
    return {std::exchange(_wedgeBuffer, QString()), std::exchange(_wedgeClosedByEnter, false)};
}

void WedgeScannerMixin::postDelivery()
{
    // Queued on the timer, which goes with the host: a host that went hears nothing.
    QMetaObject::invokeMethod(
        _wedgeSettleTimer.get(), [this] { deliver(); }, Qt::QueuedConnection);
}

void WedgeScannerMixin::deliver()
{
    if (std::exchange(_settleDue, false))
        _settled.append(takeBurst());
    if (_settled.isEmpty())
        return;
    const Burst burst = _settled.takeFirst();
    if (!_settled.isEmpty())
        postDelivery();
    _handingClosedByEnter = burst.closedByEnter;
    // Last: the host may go away while it handles the code.
    onWedgeScan(burst.code);
}

void WedgeScannerMixin::setWedgeScanning(bool scanning)
{
    if (_wedgeScanning == scanning)
        return;
    _wedgeScanning = scanning;
    onWedgeScanningChanged();
}

} // namespace corvanta
