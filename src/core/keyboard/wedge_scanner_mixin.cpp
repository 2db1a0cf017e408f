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
    , _lastWedgeKeyAt(clock.now())
    , _wedgeSettleTimer(tickers(nullptr))
{
    Ticker *timer = _wedgeSettleTimer.get();
    QObject::connect(timer, &Ticker::ticked, timer, [this] {
        _wedgeSettleTimer->stop();
        settleWedgeScan();
    });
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
}

bool WedgeScannerMixin::handleWedgeKey(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (shouldIgnoreWedgeKey() || isChordModifierHeld(event))
        return false;

    const Instant now = _clock.now();
    if (now - _lastWedgeKeyAt > kBurstGap) {
        _wedgeBuffer.clear();
        setWedgeScanning(false);
    }
    _lastWedgeKeyAt = now;

    const bool enter = isEnterKey(event);
    if (!enter) {
        if (const std::optional<QChar> character = printableCharacter(event)) {
            _wedgeBuffer.append(*character);
            if (!_wedgeScanning && _wedgeBuffer.size() >= kScanningFrom && showWedgeOverlay())
                setWedgeScanning(true);
        }
    }
    // Every key-down keeps a burst alive, also one that types nothing (the closing Enter, Shift).
    _wedgeSettleTimer->start(kSettleDelay);
    return enter && consumeWedgeEnter();
}

bool WedgeScannerMixin::shouldIgnoreWedgeKey() const
{
    return isTextInputFocused();
}

void WedgeScannerMixin::settleWedgeScan()
{
    const QString code = std::exchange(_wedgeBuffer, QString());
    setWedgeScanning(false);
    onWedgeScan(code);
}

void WedgeScannerMixin::setWedgeScanning(bool scanning)
{
    if (_wedgeScanning == scanning)
        return;
    _wedgeScanning = scanning;
    onWedgeScanningChanged();
}

} // namespace corvanta
