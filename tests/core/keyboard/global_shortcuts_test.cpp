/*
 * Sends key events to the focused widget and checks which hook or page action runs and whether the
 * widget still gets the key. The fixture shows a window with a key recorder and a text field, and
 * its hooks read and record the fixture's own members. A manual clock lets key sequences expire
 * without waiting. Pages offer their actions through PageActionBinding objects, which count from
 * construction to destruction, the newest first.
 */
#include "core/keyboard/global_shortcuts.h"

#include "core/keyboard/page_action_binding.h"
#include "core/widgets/modal_sheet.h"

#include "support/key_recorder.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace std::chrono_literals;

namespace {

class GlobalShortcutsTest : public ::testing::Test
{
protected:
    GlobalShortcutsTest()
    {
        auto *column = new QVBoxLayout(&window);
        // Adding the widgets to the window's layout makes the window their parent, which then
        // deletes them.
        column->addWidget(recorder);
        column->addWidget(field);
        window.resize(800, 600);
        window.show();
        // Without an active window QApplication::focusWidget() is null, and press() would have no
        // widget to send to.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        recorder->setFocus();
    }

    GlobalShortcuts::Hooks hooks()
    {
        // The lambdas read the members when they are called, so a test can change location or
        // roles between two keys.
        return {
            [this] { return location; },
            [this] { return roles; },
            [this](const QString &target) { went.append(target); },
            [this] { ++backs; },
            [this] { ++palettes; },
            [this](bool till) { helps.append(till); },
        };
    }

    // Presses the key where the focus is; true when the key did not reach the recorder there.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
    {
        // Remembered before sending, because handling the key may move the focus; press and
        // release go to the same widget.
        QWidget *target = QApplication::focusWidget();
        const qsizetype before = recorder->keys.size();
        // In this range the key code equals the character code, so Key_G gives "G" and then "g".
        // Control and Alt chords get no text, since they type nothing. Shift does not raise the
        // case here, so tests that need "G" pass it themselves.
        if (text.isEmpty() && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde &&
            !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            text = QString(QChar(key)).toLower();
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &up);
        // With the focus anywhere but the recorder the result is false whatever happened, so those
        // tests check the effects instead.
        return target == recorder && recorder->keys.size() == before;
    }

    QWidget window;
    test::KeyRecorder *recorder = new test::KeyRecorder;
    QLineEdit *field = new QLineEdit;
    // Time stands still until a test advances it, so two presses in a row are 0 ms apart.
    test::ManualClock clock{Instant{} + 1000h};
    QString location = QStringLiteral("/home");
    QStringList roles{QStringLiteral("OWNER")};
    QStringList went;
    int backs = 0;
    int palettes = 0;
    QList<bool> helps;
    // Declared last, so the clock and the members the hooks use exist before it and are destroyed
    // after it.
    GlobalShortcuts shortcuts{clock, hooks()};
};

} // namespace

TEST_F(GlobalShortcutsTest, GoSequenceWithinItsWindow)
{
    EXPECT_TRUE(press(Qt::Key_G));
    // One millisecond short of the 1500 ms at which the next test expects the sequence to be over.
    clock.advance(1499ms);
    EXPECT_TRUE(press(Qt::Key_H));
    EXPECT_EQ(went, QStringList{QStringLiteral("/home")});

    EXPECT_TRUE(press(Qt::Key_G));
    EXPECT_TRUE(press(Qt::Key_S));
    EXPECT_EQ(went.last(), QStringLiteral("/sales?date=today"));
}

TEST_F(GlobalShortcutsTest, GoSequenceExpiresAfterItsWindow)
{
    EXPECT_TRUE(press(Qt::Key_G));
    // Exactly 1500 ms is already too late: the end of the window does not belong to it.
    clock.advance(1500ms);
    EXPECT_FALSE(press(Qt::Key_H)) << "a late letter reaches the page";
    EXPECT_TRUE(went.isEmpty());
    // The stale "g" was forgotten: the next letter is a plain key again.
    EXPECT_FALSE(press(Qt::Key_H));
    EXPECT_TRUE(went.isEmpty());
}

TEST_F(GlobalShortcutsTest, GoSequenceOnlyToPagesTheRolesSee)
{
    // Set after the shortcuts were built; the roles are asked for again when a key arrives.
    roles = {QStringLiteral("CASHIER")};
    EXPECT_TRUE(press(Qt::Key_G));
    // The g was consumed, but a letter that leads nowhere is passed on to the page and not
    // swallowed.
    EXPECT_FALSE(press(Qt::Key_R)) << "reports are not a cashier's";
    EXPECT_TRUE(press(Qt::Key_G));
    EXPECT_FALSE(press(Qt::Key_X)) << "no page has x";
    EXPECT_TRUE(went.isEmpty());

    EXPECT_TRUE(press(Qt::Key_G));
    EXPECT_TRUE(press(Qt::Key_P));
    EXPECT_EQ(went, QStringList{QStringLiteral("/pos")});
}

TEST_F(GlobalShortcutsTest, ShiftGStartsNoSequence)
{
    // The text is given because press() would derive a lower-case "g".
    EXPECT_FALSE(press(Qt::Key_G, Qt::ShiftModifier, QStringLiteral("G")));
    EXPECT_FALSE(press(Qt::Key_H));
    EXPECT_TRUE(went.isEmpty());
}

TEST_F(GlobalShortcutsTest, PaletteAndHelpFollowTheLocation)
{
    EXPECT_TRUE(press(Qt::Key_K, Qt::ControlModifier));
    EXPECT_EQ(palettes, 1);
    EXPECT_TRUE(press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?")));
    location = QStringLiteral("/pos");
    EXPECT_TRUE(press(Qt::Key_Slash, Qt::ControlModifier, QStringLiteral("/")));
    // One entry per call with the till flag: false from /home, true from /pos.
    EXPECT_EQ(helps, (QList<bool>{false, true}));
}

TEST_F(GlobalShortcutsTest, TextFieldKeepsTypingKeysButNotChords)
{
    bool saved = false;
    bool created = false;
    bool searched = false;
    bool refreshed = false;
    // Search, rowDown and rowOpen share one flag, so a single check shows that none of the three
    // ran.
    PageActionBinding binding({{PageActionKind::save, [&] { saved = true; }},
                               {PageActionKind::newItem, [&] { created = true; }},
                               {PageActionKind::search, [&] { searched = true; }},
                               {PageActionKind::rowDown, [&] { searched = true; }},
                               {PageActionKind::rowOpen, [&] { searched = true; }},
                               {PageActionKind::refresh, [&] { refreshed = true; }}},
                              nullptr);
    field->setFocus();
    for (int key : {int(Qt::Key_G), int(Qt::Key_Slash), int(Qt::Key_Question)}) {
        SCOPED_TRACE(key);
        const QString before = field->text();
        press(key);
        EXPECT_GT(field->text().size(), before.size()) << "typed into the field";
    }
    // Emptied so that the last check of this test sees just what the chords typed.
    field->clear();
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(searched);
    EXPECT_TRUE(helps.isEmpty());
    EXPECT_TRUE(went.isEmpty());

    press(Qt::Key_K, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_N, Qt::AltModifier);
    // F5 has no modifier, yet it works in the field like the chords.
    press(Qt::Key_F5);
    EXPECT_EQ(palettes, 1);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(created);
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(field->text().isEmpty()) << "the chords did not type";
}

TEST_F(GlobalShortcutsTest, OpenSheetLetsOnlySaveSubmitAndPrintThrough)
{
    int saves = 0;
    int submits = 0;
    int prints = 0;
    int searches = 0;
    // Search is offered too, so a silent "/" is the sheet's doing and not the lack of an action.
    PageActionBinding binding({{PageActionKind::save, [&] { ++saves; }},
                               {PageActionKind::submit, [&] { ++submits; }},
                               {PageActionKind::print, [&] { ++prints; }},
                               {PageActionKind::search, [&] { ++searches; }}},
                              nullptr);
    auto *sheet = new ModalSheet(&window, {});
    sheet->setBody(new QWidget);
    sheet->open();

    // The results of press() are ignored from here on, as the focus need not be on the recorder
    // while the sheet is open.
    press(Qt::Key_K, Qt::ControlModifier);
    press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    press(Qt::Key_Slash);
    press(Qt::Key_G);
    press(Qt::Key_H);
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(palettes, 0);
    EXPECT_TRUE(helps.isEmpty());
    EXPECT_EQ(searches, 0);
    EXPECT_TRUE(went.isEmpty());
    EXPECT_EQ(backs, 0);

    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_Return, Qt::ControlModifier);
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(std::tuple(saves, submits, prints), std::tuple(1, 1, 1));

    sheet->closeWith({});
    // The same chord that did nothing under the sheet now counts, from 0 to 1.
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(palettes, 1);
}

TEST_F(GlobalShortcutsTest, NewestBindingWinsUntilItGoes)
{
    QStringList ran;
    PageActionBinding page({{PageActionKind::save, [&] { ran << QStringLiteral("page"); }}},
                           nullptr);
    // On the heap, so that it can go while the older page binding lives on.
    auto *dialog = new PageActionBinding(
        {{PageActionKind::save, [&] { ran << QStringLiteral("dialog"); }}}, nullptr);
    press(Qt::Key_S, Qt::ControlModifier);
    delete dialog;
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("dialog"), QStringLiteral("page")}));
}

TEST_F(GlobalShortcutsTest, RebindingKeepsOrMovesThePlaceInTheStack)
{
    QStringList ran;
    // Construction order sets the stack: lower is registered first, so upper covers it for the
    // same kind.
    PageActionBinding lower({{PageActionKind::save, [&] { ran << QStringLiteral("lower"); }}},
                            nullptr);
    PageActionBinding upper({{PageActionKind::save, [&] { ran << QStringLiteral("upper"); }}},
                            nullptr);
    // The same kinds: the lower page's new handler stays below the upper one.
    lower.setActions({{PageActionKind::save, [&] { ran << QStringLiteral("lower 2"); }}});
    press(Qt::Key_S, Qt::ControlModifier);
    // Other kinds: the lower page registers afresh on top.
    lower.setActions({{PageActionKind::save, [&] { ran << QStringLiteral("lower 3"); }},
                      {PageActionKind::print, [] {}}});
    press(Qt::Key_S, Qt::ControlModifier);
    // "lower 2" is missing because upper covered it for as long as it was set.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("upper"), QStringLiteral("lower 3")}));
}

TEST_F(GlobalShortcutsTest, BackRunsThePageOrTheShell)
{
    EXPECT_TRUE(press(Qt::Key_Left, Qt::AltModifier));
    EXPECT_EQ(backs, 1);
    int pageBacks = 0;
    PageActionBinding binding({{PageActionKind::back, [&] { ++pageBacks; }}}, nullptr);
    EXPECT_TRUE(press(Qt::Key_Left, Qt::AltModifier));
    // The page's handler replaces the shell's: backs stays at 1 and does not become 2.
    EXPECT_EQ(std::pair(backs, pageBacks), std::pair(1, 1));
}

TEST_F(GlobalShortcutsTest, UnofferedActionsAndRepeatsAreNotConsumed)
{
    // Nothing offers these actions yet, so the keys reach the recorder. The same Down is consumed
    // below, once a binding has rowDown.
    EXPECT_FALSE(press(Qt::Key_Slash));
    EXPECT_FALSE(press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_FALSE(press(Qt::Key_Down));
    int rows = 0;
    PageActionBinding binding(
        {{PageActionKind::rowDown, [&] { ++rows; }}, {PageActionKind::periodNext, [&] { ++rows; }}},
        nullptr);
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_BracketRight, Qt::NoModifier, QStringLiteral("]")));
    // The last argument marks an auto-repeat, as from a held key. press() cannot make one, so the
    // event is sent directly, and rows stays at 2.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(recorder, &repeat);
    EXPECT_EQ(rows, 2);
}

TEST_F(GlobalShortcutsTest, NoKeyWorksOnceTheShortcutsAreGone)
{
    // Both objects share the same hooks and counter. One chord therefore counts 2, because
    // consuming it in one handler does not hide it from the other; after the delete the next chord
    // adds 1 and makes 3.
    auto *second = new GlobalShortcuts(clock, hooks());
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(palettes, 2) << "every handler sees every key";
    delete second;
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(palettes, 3);
}
