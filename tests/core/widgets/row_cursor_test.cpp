/*
 * Drives a row cursor over a list whose row count it asks for through a callback, and checks which
 * row becomes active, what is opened and how often a redraw is signalled. Tests change `rows`
 * without telling the cursor, so it learns of a shorter list at its next call.
 */
#include "core/widgets/row_cursor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

class RowCursorTest : public ::testing::Test
{
protected:
    int rows = 3;
    QList<int> opened;
    // Declared after `rows` and `opened`, which its callbacks use, and before the spy, which needs
    // a live object to connect to.
    RowCursor cursor{[this] { return rows; }, [this](int row) { opened.append(row); }};
    QSignalSpy redraws{&cursor, &RowCursor::activeRowChanged};
};

TEST_F(RowCursorTest, EitherArrowStartsAtTheFirstRowAndTheEndsDoNotWrap)
{
    cursor.rowUp();
    EXPECT_EQ(cursor.activeRow(), 0);
    cursor.rowDown();
    cursor.rowDown();
    EXPECT_EQ(cursor.activeRow(), 2);
    const auto before = redraws.count();
    cursor.rowDown();
    EXPECT_EQ(cursor.activeRow(), 2);
    EXPECT_EQ(redraws.count(), before) << "a step that changes nothing must not redraw";
    cursor.resetActiveRow();
    cursor.rowDown();
    EXPECT_EQ(cursor.activeRow(), 0);
    cursor.rowUp();
    EXPECT_EQ(cursor.activeRow(), 0);
}

TEST_F(RowCursorTest, EnterIsFreeWhileNoRowIsActiveAndOpensWithoutMovingTheRow)
{
    EXPECT_FALSE(cursor.rowActions().rowOpen);
    EXPECT_TRUE(cursor.rowActions().rowDown);
    cursor.rowDown();
    cursor.rowDown();
    const RowActions actions = cursor.rowActions();
    ASSERT_TRUE(actions.rowOpen);
    actions.rowOpen();
    EXPECT_EQ(opened, QList<int>{1});
    EXPECT_EQ(cursor.activeRow(), 1);
}

TEST_F(RowCursorTest, AnEmptyListClearsTheActiveRow)
{
    cursor.rowDown();
    rows = 0;
    cursor.rowDown();
    EXPECT_EQ(cursor.activeRow(), std::nullopt);
    EXPECT_FALSE(cursor.rowActions().rowOpen);
}

TEST_F(RowCursorTest, AListThatShrankUnderTheActiveRowOpensNothingAndTheNextArrowGoesToTheEnd)
{
    cursor.rowDown();
    cursor.rowDown();
    cursor.rowDown();
    // The active row is still 2 here, past the end, so opening has to compare it with the count.
    rows = 1;
    cursor.openActiveRow();
    EXPECT_TRUE(opened.isEmpty());
    cursor.rowUp();
    EXPECT_EQ(cursor.activeRow(), 0);
}

TEST_F(RowCursorTest, ResetRedrawsOnlyWhenARowWasActive)
{
    cursor.resetActiveRow();
    EXPECT_EQ(redraws.count(), 0);
    cursor.rowDown();
    cursor.resetActiveRow();
    // One signal for the step to row 0 and one for the reset after it.
    EXPECT_EQ(redraws.count(), 2);
}

} // namespace
} // namespace corvanta::test
