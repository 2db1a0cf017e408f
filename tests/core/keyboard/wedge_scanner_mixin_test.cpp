#include "core/keyboard/wedge_scanner_mixin.h"

#include "support/await.h"
#include "support/key_recorder.h"
#include "support/manual_clock.h"
#include "support/manual_ticker.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace std::chrono_literals;

namespace {

// A screen that mixes the scanner in and notes what it hears; its hooks are set by each test.
class ScannerHost : public WedgeScannerMixin
{
public:
    ScannerHost(const Clock &clock, const TickerFactory &tickers, QStringList &scans)
        : WedgeScannerMixin(clock, tickers)
        , _scans(scans)
    {
        startWedgeScanner();
    }
    ~ScannerHost() override { stopWedgeScanner(); }

    std::optional<bool> ignore;
    bool overlay = true;
    bool consumeEnter = false;
    // The scanning state after each change.
    QList<bool> scanningStates;
    // Whether each delivered burst ended with Enter.
    QList<bool> closedByEnter;

protected:
    void onWedgeScan(const QString &code) override
    {
        _scans.append(code);
        closedByEnter.append(wedgeScanClosedByEnter());
    }
    void onWedgeScanningChanged() override { scanningStates.append(wedgeScanning()); }
    bool shouldIgnoreWedgeKey() const override
    {
        return ignore.value_or(WedgeScannerMixin::shouldIgnoreWedgeKey());
    }
    bool showWedgeOverlay() const override { return overlay; }
    bool consumeWedgeEnter() const override { return consumeEnter; }

private:
    QStringList &_scans;
};

struct Key
{
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

Key typed(QChar character)
{
    const Qt::KeyboardModifiers shift =
        character.isUpper() ? Qt::ShiftModifier : Qt::KeyboardModifiers();
    return {character.toUpper().unicode(), QString(character), shift};
}

const Key kEnter{Qt::Key_Return, QStringLiteral("\r")};

class WedgeScannerTest : public ::testing::Test
{
protected:
    WedgeScannerTest()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(recorder);
        column->addWidget(field);
        window.resize(400, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        recorder->setFocus();
    }

    // The key-down and key-up of one key where the focus is, `gap` after the previous key-down;
    // true when the key-down did not reach the focused widget. `stamp` is the key's own time in
    // milliseconds, none for a key without one.
    bool press(const Key &key, std::chrono::microseconds gap = 5ms, quint64 stamp = 0)
    {
        clock.advance(gap);
        QWidget *target = QApplication::focusWidget();
        const qsizetype before = recorder->keys.size();
        QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers, key.text);
        down.setTimestamp(stamp);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key.key, key.modifiers, key.text);
        up.setTimestamp(stamp);
        QApplication::sendEvent(target, &up);
        return target == recorder && recorder->keys.size() == before;
    }

    void type(const QString &characters, std::chrono::microseconds gap = 5ms)
    {
        for (QChar character : characters)
            press(typed(character), gap);
    }

    // The settle delay passes, and the event loop gets its turn.
    void settle()
    {
        ASSERT_EQ(timer()->interval(), WedgeScannerMixin::kSettleDelay);
        timer()->tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    test::ManualTicker *timer() const { return tickers.made.value(0); }

    QWidget window;
    test::KeyRecorder *recorder = new test::KeyRecorder;
    QLineEdit *field = new QLineEdit;
    test::ManualClock clock{Instant{} + 1000h};
    test::ManualTickers tickers;
    QStringList scans;
    std::unique_ptr<ScannerHost> host =
        std::make_unique<ScannerHost>(clock, tickers.factory(), scans);
};

} // namespace

TEST_F(WedgeScannerTest, BurstIsDeliveredWholeOnceItSettles)
{
    QList<bool> scanningAfterEachKey;
    for (QChar character : QStringLiteral("ABC123")) {
        press(typed(character));
        scanningAfterEachKey.append(host->wedgeScanning());
    }
    EXPECT_FALSE(press(kEnter));
    EXPECT_EQ(scanningAfterEachKey, (QList<bool>{false, false, true, true, true, true}));
    EXPECT_TRUE(scans.isEmpty());

    settle();
    EXPECT_EQ(scans, QStringList{"ABC123"});
    EXPECT_FALSE(host->wedgeScanning());
    EXPECT_EQ(host->scanningStates, (QList<bool>{true, false}));
    // The scanner's keys still reach the focused widget; only its code is the host's.
    EXPECT_EQ(recorder->keys.size(), 7);
}

TEST_F(WedgeScannerTest, ClosingEnterIsClaimedOnlyWhereTheHostAsks)
{
    for (bool consume : {false, true}) {
        SCOPED_TRACE(consume);
        host->consumeEnter = consume;
        type(QStringLiteral("4006381333931"));
        EXPECT_EQ(press(kEnter), consume);
        settle();
        EXPECT_EQ(scans.takeLast(), "4006381333931");
        clock.advance(1s);
    }
}

// A scanner ends its code with Enter; a person typing quickly does not. The host hears which.
TEST_F(WedgeScannerTest, TheHostHearsWhetherABurstEndedWithEnter)
{
    const struct
    {
        const char *keys; // "\r" is Enter
        const char *code;
        bool closedByEnter;
    } cases[] = {{"ABC123\r", "ABC123", true},
                 {"1.5", "1.5", false},
                 {"12\r34", "1234", false},
                 {"\r", "", false}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.keys);
        for (const QChar character : QString::fromUtf8(each.keys))
            press(character == u'\r' ? kEnter : typed(character));
        settle();
        EXPECT_EQ(scans.takeLast(), QString::fromUtf8(each.code));
        EXPECT_EQ(host->closedByEnter.takeLast(), each.closedByEnter);
        clock.advance(1s);
    }
}

TEST_F(WedgeScannerTest, ShortBurstIsDeliveredWithoutTheScanningState)
{
    type(QStringLiteral("ab"));
    settle();
    EXPECT_EQ(scans, QStringList{"ab"});
    EXPECT_TRUE(host->scanningStates.isEmpty());
}

TEST_F(WedgeScannerTest, HostCanKeepTheScanningStateOff)
{
    host->overlay = false;
    type(QStringLiteral("ABC123"));
    settle();
    EXPECT_EQ(scans, QStringList{"ABC123"});
    EXPECT_TRUE(host->scanningStates.isEmpty());
}

TEST_F(WedgeScannerTest, GapOfMoreThanFortyMillisecondsDropsTheBurstBeforeIt)
{
    const struct
    {
        std::chrono::microseconds gap;
        const char *delivered;
    } cases[] = {
        {40ms, "1234"},
        {40ms + 1us, "34"},
        {41ms, "34"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gap.count());
        scans.clear();
        clock.advance(1s);
        type(QStringLiteral("12"));
        press(typed(u'3'), c.gap);
        press(typed(u'4'));
        settle();
        EXPECT_EQ(scans, QStringList{QString::fromLatin1(c.delivered)});
    }
}

// Keys that carry the time they were typed are timed by it, however late the thread handles them:
// `handledAfter` is how long the clock ran on before each was handled, `typedAfter` the gap
// between their own times.
TEST_F(WedgeScannerTest, KeysAreTimedByWhenTheyWereTypedNotWhenTheyWereHandled)
{
    const struct
    {
        const char *name;
        std::chrono::microseconds handledAfter;
        quint64 typedAfter;
        const char *delivered;
    } cases[] = {
        {"a busy thread keeps a burst whole", 80ms, 3, "4006381333931"},
        {"keys handled together are still a person's", 0ms, 60, "1"},
        {"a gap of exactly 40 ms keeps the burst", 0ms, 40, "4006381333931"},
        {"a gap of 41 ms cuts it", 0ms, 41, "1"},
    };
    quint64 stamp = 1'000'000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scans.clear();
        clock.advance(1s);
        stamp += 10'000;
        for (QChar character : QStringLiteral("4006381333931")) {
            stamp += c.typedAfter;
            press(typed(character), c.handledAfter, stamp);
        }
        settle();
        EXPECT_EQ(scans, QStringList{QString::fromLatin1(c.delivered)});
    }
}

// Two scans typed 150 ms apart while the thread was busy reach it back to back: by their own
// times the first had settled, so both are delivered in order, although the timer never ran
// between them. The settle timer's tick that comes before keys typed in time waits for them.
TEST_F(WedgeScannerTest, BurstsSettleByTheirOwnTimesWhateverTheThreadDid)
{
    quint64 stamp = 5'000'000;
    for (QChar character : QStringLiteral("111")) {
        stamp += 3;
        press(typed(character), 0ms, stamp);
    }
    stamp += 150;
    for (QChar character : QStringLiteral("222")) {
        press(typed(character), 0ms, stamp);
        stamp += 3;
    }
    settle();
    EXPECT_EQ(scans, (QStringList{"111", "222"}));

    scans.clear();
    for (QChar character : QStringLiteral("333")) {
        stamp += 3;
        press(typed(character), 0ms, stamp);
    }
    timer()->tick();
    for (QChar character : QStringLiteral("444")) {
        stamp += 3;
        press(typed(character), 0ms, stamp);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(scans.isEmpty()) << "the keys after the tick carried the burst on";
    settle();
    EXPECT_EQ(scans, QStringList{"333444"});
}

TEST_F(WedgeScannerTest, KeysThatTypeNoCharacterKeepTheBurstAliveButAddNothing)
{
    const struct
    {
        const char *name;
        Key key;
    } cases[] = {
        {"arrow", {Qt::Key_Down, {}}},
        {"shift", {Qt::Key_Shift, {}, Qt::ShiftModifier}},
        {"escape", {Qt::Key_Escape, QStringLiteral("\x1b")}},
        {"delete", {Qt::Key_Delete, QStringLiteral("\x7f")}},
        {"two UTF-16 units", {Qt::Key_unknown, QStringLiteral("😀")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scans.clear();
        clock.advance(1s);
        press(c.key);
        settle();
        EXPECT_EQ(scans, QStringList{QString()});

        clock.advance(1s);
        press(typed(u'7'));
        press(c.key, 30ms);
        press(typed(u'8'), 30ms);
        settle();
        EXPECT_EQ(scans.last(), "78");
    }
}

TEST_F(WedgeScannerTest, ChordsRepeatsAndKeyUpsChangeNothing)
{
    const struct
    {
        const char *name;
        QEvent::Type type;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
    } cases[] = {
        {"control", QEvent::KeyPress, Qt::ControlModifier, false},
        {"alt", QEvent::KeyPress, Qt::AltModifier, false},
        {"meta", QEvent::KeyPress, Qt::MetaModifier, false},
        {"repeat", QEvent::KeyPress, Qt::NoModifier, true},
        {"key-up", QEvent::KeyRelease, Qt::NoModifier, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        scans.clear();
        clock.advance(1s);
        const auto ignoredKey = [&] {
            clock.advance(30ms);
            QKeyEvent event(c.type, Qt::Key_A, c.modifiers, QStringLiteral("a"), c.autoRepeat);
            return host->handleWedgeKey(event);
        };
        EXPECT_FALSE(ignoredKey());
        EXPECT_FALSE(timer()->isActive());

        // Neither the timer nor the time of the last key moved: a key 30 ms after the ignored
        // one is 60 ms after the one before it and starts a new burst.
        press(typed(u'1'));
        ignoredKey();
        press(typed(u'2'), 30ms);
        settle();
        EXPECT_EQ(scans, QStringList{"2"});
    }
}

TEST_F(WedgeScannerTest, KeysTypedIntoATextFieldAreLeftAlone)
{
    type(QStringLiteral("AB"));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    type(QStringLiteral("CD"));
    press(kEnter);
    EXPECT_EQ(field->text(), "CD");
    EXPECT_FALSE(host->wedgeScanning());

    // The burst from before the focus moved still arrives, without what the field took.
    settle();
    EXPECT_EQ(scans, QStringList{"AB"});
}

TEST_F(WedgeScannerTest, StoppedOrDisposedHostHearsNothingMore)
{
    type(QStringLiteral("123"));
    host->stopWedgeScanner();
    EXPECT_FALSE(timer()->isActive());
    type(QStringLiteral("456"));
    EXPECT_FALSE(timer()->isActive());
    timer()->tick();
    EXPECT_TRUE(scans.isEmpty());

    // A burst whose delivery is due when the host stops or goes never arrives.
    host->startWedgeScanner();
    type(QStringLiteral("789"));
    timer()->tick();
    host->stopWedgeScanner();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(scans.isEmpty());

    host->startWedgeScanner();
    clock.advance(1s);
    type(QStringLiteral("000"));
    timer()->tick();
    host.reset();
    type(QStringLiteral("111"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(scans.isEmpty());
}

TEST_F(WedgeScannerTest, RealTimerDeliversAfterTheSettleDelayUnlessTheHostWentFirst)
{
    QStringList heard;
    auto live = std::make_unique<ScannerHost>(clock, qtTickers(), heard);
    type(QStringLiteral("ABC123"));
    press(kEnter);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.contains("ABC123"); }, 2000));

    heard.clear();
    type(QStringLiteral("ABC123"));
    live.reset();
    test::waitOutTimersOf(WedgeScannerMixin::kSettleDelay);
    EXPECT_TRUE(heard.isEmpty());
}
