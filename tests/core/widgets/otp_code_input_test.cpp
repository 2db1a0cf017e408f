/*
 * Drives a six-box code input with key events and clipboard pastes, then checks the digits in the
 * boxes, the box that holds the focus and the signals sent. The fixture builds a new input for
 * each test and attaches both signal spies at once, so their counts start before the first edit.
 * Tests act on single boxes through box(i) and read the result back with boxes() and focusedBox().
 */
#include "core/widgets/otp_code_input.h"

#include "widget_window.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class OtpCodeInputTest : public ::testing::Test
{
protected:
    OtpCodeInputTest()
        : _input(_window.add(new OtpCodeInput(6)))
        , _changes(_input, &OtpCodeInput::codeChanged)
        , _completions(_input, &OtpCodeInput::completed)
    {}

    QStringList boxes() const
    {
        QStringList texts;
        for (int i = 0; i < _input->length(); ++i)
            texts.append(_input->box(i)->text());
        return texts;
    }

    // Gives -1 when the focus is in none of the boxes, so a lost focus cannot pass for box 0.
    int focusedBox() const
    {
        for (int i = 0; i < _input->length(); ++i)
            if (_input->box(i)->hasFocus())
                return i;
        return -1;
    }

    void paste(int box, const QString &text)
    {
        QApplication::clipboard()->setText(text);
        _input->box(box)->setFocus();
        _input->box(box)->paste();
    }

    // Writes into the boxes from the first one on without key events. This does not count as a
    // change: after three filled digits and one backspace, codeChanged has gone out once.
    void fill(const QString &digits)
    {
        for (int i = 0; i < digits.size(); ++i)
            _input->box(i)->setText(digits.at(i));
    }

    // Must stay ahead of the members below: members are initialised in the order they are
    // declared, and the input needs the window as the spies need the input.
    WidgetWindow _window{{480, 200}};
    OtpCodeInput *_input;
    QSignalSpy _changes;
    QSignalSpy _completions;
};

TEST_F(OtpCodeInputTest, TypingMovesAlongAndTellsEveryChangeAndTheCompleteCode)
{
    _input->box(0)->setFocus();
    // Keys go to whichever widget has the focus, so the digits spread out only if the input moves
    // the focus itself.
    for (const char digit : {'4', '8', '2', '6', '1', '9'}) {
        QTest::keyClick(QApplication::focusWidget(), digit);
    }
    EXPECT_EQ(boxes(), QStringList({"4", "8", "2", "6", "1", "9"}));
    EXPECT_EQ(_changes.size(), 6);
    ASSERT_EQ(_completions.size(), 1);
    EXPECT_EQ(_completions.at(0).at(0).toString(), QStringLiteral("482619"));
    EXPECT_EQ(focusedBox(), 5);
}

TEST_F(OtpCodeInputTest, PastingSpreadsTheDigitsOverTheBoxesFromTheOneThatHasTheFocus)
{
    paste(0, QStringLiteral("12-3 45 6"));
    EXPECT_EQ(boxes(), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(focusedBox(), 5);
    EXPECT_EQ(_completions.size(), 1);

    _input->clear();
    // From box 2 there is room for four digits: 9876 are taken and 5432 are dropped.
    paste(2, QStringLiteral("98765432"));
    EXPECT_EQ(boxes(), QStringList({"", "", "9", "8", "7", "6"}));
    EXPECT_EQ(focusedBox(), 5);
    EXPECT_EQ(_completions.size(), 1); // four boxes are still empty
}

TEST_F(OtpCodeInputTest, ASecondDigitInAFilledBoxGoesToTheNextBox)
{
    fill(QStringLiteral("1"));
    _input->box(0)->setFocus();
    // Puts the cursor behind the 1 without selecting it, so the 7 arrives as a second digit and
    // not as a replacement.
    _input->box(0)->end(false);
    QTest::keyClick(_input->box(0), '7');
    EXPECT_EQ(boxes(), QStringList({"1", "7", "", "", "", ""}));
    EXPECT_EQ(focusedBox(), 2);
}

TEST_F(OtpCodeInputTest, LettersAreNotTaken)
{
    _input->box(0)->setFocus();
    QTest::keyClicks(_input->box(0), QStringLiteral("a"));
    EXPECT_EQ(boxes(), QStringList({"", "", "", "", "", ""}));
}

TEST_F(OtpCodeInputTest, BackspaceInAnEmptyBoxEmptiesThePreviousOne)
{
    fill(QStringLiteral("123"));
    _input->box(3)->setFocus();
    QTest::keyClick(_input->box(3), Qt::Key_Backspace);
    EXPECT_EQ(boxes(), QStringList({"1", "2", "", "", "", ""}));
    EXPECT_EQ(focusedBox(), 2);
    EXPECT_EQ(_changes.size(), 1);

    // The first box has none before it, so backspace there leaves the focus and the 2 in box 1
    // alone.
    _input->box(0)->clear();
    _input->box(0)->setFocus();
    QTest::keyClick(_input->box(0), Qt::Key_Backspace);
    EXPECT_EQ(focusedBox(), 0);
    EXPECT_EQ(boxes(), QStringList({"", "2", "", "", "", ""}));
}

TEST_F(OtpCodeInputTest, DeletingADigitMovesBackOneBox)
{
    fill(QStringLiteral("12345"));
    _input->box(4)->setFocus();
    _input->box(4)->end(false);
    QTest::keyClick(_input->box(4), Qt::Key_Backspace);
    EXPECT_EQ(boxes(), QStringList({"1", "2", "3", "4", "", ""}));
    EXPECT_EQ(focusedBox(), 3);
}

TEST_F(OtpCodeInputTest, ADisabledInputTakesNothing)
{
    _input->setEnabled(false);
    // Disabling a Qt widget disables its children too, so the box ignores keys sent straight to
    // it.
    QTest::keyClicks(_input->box(0), QStringLiteral("12"));
    EXPECT_EQ(_input->code(), QString());
    EXPECT_EQ(_changes.size(), 0);
}

} // namespace
