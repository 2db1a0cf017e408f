/*
 * Drives the quick sale sheet through its keys and buttons and checks the amount and note it
 * answers. Each test opens the sheet in the fixture's window and holds an unfinished task;
 * confirming completes it with a result, closing completes it with nothing. The figure and the
 * note field share the keyboard, so which of them has the focus decides where a key goes.
 */
#include "features/pos/widgets/quick_sale_sheet.h"

#include "support/numpad_fixture.h"

#include <QLineEdit>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class QuickSaleTest : public NumpadTest
{
public:
    // Starts the sheet and hands back its pending task. The pad must already exist and have the
    // focus when show returns, since the tests send keys straight away.
    QCoro::Task<std::optional<QuickSaleResult>> open()
    {
        QCoro::Task<std::optional<QuickSaleResult>> result =
            QuickSaleSheet::show(&window, *translator, format);
        EXPECT_TRUE(pad() && pad()->hasFocus());
        return result;
    }

    // Looked up afresh on each call, because every opening makes a new sheet; null once the sheet
    // is gone.
    QuickSaleSheet *pad() const { return window.findChild<QuickSaleSheet *>(); }
    QLineEdit *note() const { return part<QLineEdit>("quickSaleNote"); }
    QPushButton *confirm() const { return part<QPushButton>("numpadConfirm"); }
    QString typed() const { return textOf("numpadFigure"); }
};

} // namespace

// In the keys, "<" stands for Backspace, so "12<" leaves "1". An amount above 9,999,999 can still
// be typed, but it disables the button and takes the amount off its label.
TEST_F(QuickSaleTest, AmountIsTypedByThePlainRule)
{
    const struct
    {
        const char *keys;
        const char *typed;
        bool valid;
        const char *label;
    } cases[] = {
        {"", "0", false, "Add"},
        {"007", "7", true, "Add · $7"},
        {"0.5", "0.5", true, "Add · $0.5"},
        {"1..2", "1.2", true, "Add · $1.2"},
        {"12<", "1", true, "Add · $1"},
        {".", ".", false, "Add"},
        {"0", "0", false, "Add"},
        {"9999999", "9999999", true, "Add · $9,999,999"},
        {"9999999.01", "9999999.01", false, "Add"},
        {"123456789", "123456789", false, "Add"},
    };
    // One sheet serves all the cases, which works because no valid amount is ever confirmed in the
    // loop.
    QCoro::Task<std::optional<QuickSaleResult>> result = open();
    EXPECT_EQ(textOf("numpadAmountSymbol"), "$");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        while (typed() != u"0")
            QTest::keyClick(pad(), Qt::Key_Backspace);
        // The figure reads 0 both when nothing is typed and when a 0 is, so the loop above cannot
        // tell them apart. The extra Backspace takes away a 0 that was typed.
        QTest::keyClick(pad(), Qt::Key_Backspace);
        typeKeys(pad(), QString::fromLatin1(c.keys));
        EXPECT_EQ(typed(), c.typed);
        EXPECT_EQ(confirm()->isEnabled(), c.valid);
        EXPECT_EQ(confirm()->text(), c.label);
        // Return must not get round the disabled button: the task stays pending and the sheet
        // stays open for the next case.
        if (!c.valid) {
            QTest::keyClick(pad(), Qt::Key_Return);
            EXPECT_FALSE(result.isReady());
        }
    }
    EXPECT_EQ(escapeAndWait(pad(), std::move(result)), std::nullopt);
}

// The third decimal of 12.346 reaches the caller as typed. A note of nothing but spaces counts as
// no note, not as an empty one.
TEST_F(QuickSaleTest, ConfirmAnswersTheAmountUnroundedWithTheTrimmedNote)
{
    const struct
    {
        const char *note;
        std::optional<QString> answered;
    } cases[] = {
        {"  gift wrap ", QStringLiteral("gift wrap")},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        QCoro::Task<std::optional<QuickSaleResult>> result = open();
        typeKeys(pad(), QStringLiteral("12.346"));
        note()->setText(QString::fromLatin1(c.note));
        QTest::mouseClick(confirm(), Qt::LeftButton);
        const std::optional<QuickSaleResult> sale = resultOf(std::move(result));
        ASSERT_TRUE(sale);
        EXPECT_EQ(sale->amount, 12.346);
        EXPECT_EQ(sale->note, c.answered);
    }
}

// Digits, the point, Backspace and Return are all keys the pad would react to. With the focus in
// the note they must neither change the figure from 5 nor confirm the sale.
TEST_F(QuickSaleTest, TypingInTheNoteStaysInTheNote)
{
    QCoro::Task<std::optional<QuickSaleResult>> result = open();
    typeKeys(pad(), QStringLiteral("5"));
    QTest::mouseClick(note(), Qt::LeftButton);
    ASSERT_TRUE(note()->hasFocus());
    QTest::keyClicks(note(), QStringLiteral("2 boxes."));
    QTest::keyClick(note(), Qt::Key_Backspace);
    QTest::keyClick(note(), Qt::Key_Return);
    EXPECT_EQ(note()->text(), "2 boxes");
    EXPECT_EQ(typed(), "5");
    EXPECT_FALSE(result.isReady());

    // A tap beside the field gives the keys back to the pad.
    QTest::mouseClick(pad(), Qt::LeftButton, {}, QPoint(2, pad()->height() / 2));
    ASSERT_TRUE(pad()->hasFocus());
    // The 0 joins the 5 typed before the note was edited, giving 50: moving the focus does not
    // reset the amount.
    typeKeys(pad(), QStringLiteral("0"));
    EXPECT_EQ(typed(), "50");
    QTest::keyClick(pad(), Qt::Key_Enter);
    const std::optional<QuickSaleResult> sale = resultOf(std::move(result));
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->amount, 50);
    EXPECT_EQ(sale->note, "2 boxes");
}

TEST_F(QuickSaleTest, ClosingAnswersNothingAndTheNextOpeningStartsEmpty)
{
    const struct
    {
        const char *way;
        // Takes the fixture as an argument because the sheet to close does not exist until the
        // loop opens it.
        std::function<void(QuickSaleTest &)> close;
    } ways[] = {
        {"escape", [](auto &t) { QTest::keyClick(t.pad(), Qt::Key_Escape); }},
        {"close button", [](auto &t) { t.click("numpadSheetClose"); }},
        {"escape in the note",
         [](auto &t) {
             t.note()->setFocus();
             QTest::keyClick(t.note(), Qt::Key_Escape);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        QCoro::Task<std::optional<QuickSaleResult>> result = open();
        // These two checks matter from the second round on, when the round before has left an 8
        // and a note behind.
        EXPECT_EQ(typed(), "0");
        EXPECT_EQ(note()->text(), "");
        typeKeys(pad(), QStringLiteral("8"));
        note()->setText(QStringLiteral("left over"));
        way.close(*this);
        EXPECT_EQ(resultOf(std::move(result)), std::nullopt);
        EXPECT_EQ(pad(), nullptr);
    }
}

TEST_F(QuickSaleTest, PicturesInEnglishAndArabic)
{
    // Kept outside both callbacks, so the sheet opened by the first can be awaited by the second.
    // It is optional because no sheet is open at the start.
    std::optional<QCoro::Task<std::optional<QuickSaleResult>>> result;
    const auto openWithAmount = [&] {
        result = open();
        typeKeys(pad(), QStringLiteral("1250.5"));
    };
    picture(QStringLiteral("quick_sale"), openWithAmount,
            [&] { EXPECT_EQ(escapeAndWait(pad(), std::move(*result)), std::nullopt); });
}
