#pragma once

#include "core/keyboard/key_claim_barrier.h"
#include "core/platform/ticker.h"
#include "domain/instant.h"

#include <QList>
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
// The gaps are those between the keys' own times, as the platform stamped them when they were
// typed, not between the moments the UI thread got round to them: a thread kept busy in the
// middle of a scan neither splits it nor cuts it short. Keys without a time of their own (made up
// by the program) are timed by the clock when they are handled.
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
    // A scanner is typing: the burst under way has typed more than one character.
    bool wedgeBurstUnderWay() const { return _wedgeBuffer.size() >= 2; }
    // Changes whenever a burst ends, so that a host can tell the keys of one burst from those of
    // the next.
    quint64 wedgeBurstSerial() const { return _wedgeBurstSerial; }

    // Feeds one key event into the burst detection; true claims the key, so that it does not
    // reach the focused widget.
    bool handleWedgeKey(const QKeyEvent &event);

protected:
    // The handler on the key dispatcher. A host that has keys of its own handles them around
    // handleWedgeKey().
    virtual bool wedgeKeyHandler(const QKeyEvent &event) { return handleWedgeKey(event); }

    // Each settled burst exactly as typed: possibly empty, not trimmed.
    virtual void onWedgeScan(const QString &code) = 0;
    // Inside onWedgeScan(): whether the burst ended with Enter, as a scanner ends its codes. A
    // person typing quickly does not, which tells the two apart where timing cannot.
    bool wedgeScanClosedByEnter() const { return _handingClosedByEnter; }
    // The scanning state changed; the host shows or hides its notice.
    virtual void onWedgeScanningChanged() = 0;
    // True leaves the key alone entirely. By default keys typed into a text field are left alone.
    virtual bool shouldIgnoreWedgeKey() const;
    // Whether a burst may turn the scanning state on at this moment.
    virtual bool showWedgeOverlay() const { return true; }
    // Whether the Enter that ends a scan is kept from the focused widget.
    virtual bool consumeWedgeEnter() const { return false; }

private:
    // When a key was typed: its own time when it has one, and when it was handled.
    struct KeyTime
    {
        Instant handledAt;
        // Milliseconds on the platform's input clock; 0 for a key without a time of its own.
        quint64 stamp = 0;
    };

    struct Burst
    {
        QString code;
        bool closedByEnter = false;
    };

    // The time between two key-downs, by their own times when both have one.
    static std::chrono::microseconds gapBetween(const KeyTime &earlier, const KeyTime &later);
    void onSettleTimer();
    // Ends the burst under way; gives what it typed.
    Burst takeBurst();
    // Hands the settled bursts to the host, one per turn of the event loop.
    void postDelivery();
    void deliver();
    void setWedgeScanning(bool scanning);

    const Clock &_clock;
    QString _wedgeBuffer;
    // The burst under way has typed something and its last key so far was Enter.
    bool _wedgeClosedByEnter = false;
    bool _handingClosedByEnter = false;
    bool _wedgeScanning = false;
    KeyTime _lastWedgeKeyAt;
    quint64 _wedgeBurstSerial = 0;
    std::unique_ptr<Ticker> _wedgeSettleTimer;
    // The settle delay ran out on the clock: the burst goes to the host once the keys that were
    // already waiting have been handled, unless one of them continues it.
    bool _settleDue = false;
    // Bursts that settled and wait to be handed over, oldest first.
    QList<Burst> _settled;
    std::optional<KeyClaimBarrier::HandlerId> _registeredWedgeHandler;
};

} // namespace corvanta
