#pragma once

#include "core/keyboard/key_claim_barrier.h"
#include "core/platform/ticker.h"
#include "domain/instant.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QKeyEvent;

namespace corvanta {

class Clock;

// Tells the codes of a keyboard-wedge barcode scanner from a person typing, by timing alone: a
// scanner types a whole code as a burst of key-downs a few milliseconds apart. Key-downs less than
// kBurstGap apart form one burst, and a burst goes to the host kSettleDelay after its last
// key-down. It hears the keys through the application-wide key dispatcher, whichever widget has
// the focus; what a code means is the host's business.
//
// A screen mixes it in and answers the hooks; it calls startWedgeScanner() once it is set up and
// stopWedgeScanner() when it goes.
class WedgeScannerMixin
{
public:
    static constexpr std::chrono::microseconds kBurstGap{40'000};
    static constexpr std::chrono::milliseconds kSettleDelay{100};
    // A burst this long turns the scanning state on.
    static constexpr qsizetype kScanningFrom = 3;

    explicit WedgeScannerMixin(const Clock &clock, const TickerFactory &tickers = qtTickers());
    virtual ~WedgeScannerMixin();
    WedgeScannerMixin(const WedgeScannerMixin &) = delete;
    WedgeScannerMixin &operator=(const WedgeScannerMixin &) = delete;

    void startWedgeScanner();
    // Forgets a burst's pending delivery; the buffer and the scanning state stay as they are.
    void stopWedgeScanner();

    // Whether a scan is coming in; the host lays the scanning notice over its screen while it is.
    bool wedgeScanning() const { return _wedgeScanning; }
    // How many characters the burst under way has typed so far.
    qsizetype wedgeBufferLength() const { return _wedgeBuffer.size(); }

    // Feeds one key event into the burst detection; true claims the key, so that it does not
    // reach the focused widget.
    bool handleWedgeKey(const QKeyEvent &event);

protected:
    // The handler on the key dispatcher. A host that has keys of its own handles them around
    // handleWedgeKey().
    virtual bool wedgeKeyHandler(const QKeyEvent &event) { return handleWedgeKey(event); }

    // Each settled burst exactly as typed: possibly empty, not trimmed.
    virtual void onWedgeScan(const QString &code) = 0;
    // The scanning state changed; the host shows or hides its notice.
    virtual void onWedgeScanningChanged() = 0;
    // True leaves the key alone entirely. By default keys typed into a text field are left alone.
    virtual bool shouldIgnoreWedgeKey() const;
    // Whether a burst may turn the scanning state on at this moment.
    virtual bool showWedgeOverlay() const { return true; }
    // Whether the Enter that ends a scan is kept from the focused widget.
    virtual bool consumeWedgeEnter() const { return false; }

private:
    void settleWedgeScan();
    void setWedgeScanning(bool scanning);

    const Clock &_clock;
    QString _wedgeBuffer;
    bool _wedgeScanning = false;
    Instant _lastWedgeKeyAt;
    std::unique_ptr<Ticker> _wedgeSettleTimer;
    std::optional<KeyClaimBarrier::HandlerId> _registeredWedgeHandler;
};

} // namespace corvanta
