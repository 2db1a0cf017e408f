/*
 * Checks where a layout puts a square refresh control and an actions control of a given size, and
 * which size it hints. Each test calls arrange(), which builds a new host, runs the layout once on
 * a given rectangle and returns the outcome, so nothing carries over between cases.
 */
#include "core/widgets/refresh_beside_actions_layout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// Controls that would like a size but accept any.
class Sized : public QWidget
{
public:
    explicit Sized(QSize hint)
        : _hint(hint)
    {}
    QSize sizeHint() const override { return _hint; }

private:
    QSize _hint;
};

struct Arrangement
{
    QRect refresh;
    QRect actions;
    QSize hint;
};

Arrangement arrange(QSize actionsSize, QRect space, Qt::LayoutDirection direction)
{
    QWidget host;
    host.setLayoutDirection(direction);
    auto *refresh = new QWidget;
    auto *actions = new Sized(actionsSize);
    auto *layout = new RefreshBesideActionsLayout(refresh, actions, &host);
    layout->setGeometry(space);
    return {refresh->geometry(), actions->geometry(), layout->sizeHint()};
}

TEST(RefreshBesideActionsLayoutTest, TheRefreshSquareFollowsTheActionsHeightButNotBelow40)
{
    struct Case
    {
        QSize actions;
        QRect refresh;
        QRect actionsAt;
        QSize hint;
    };
    // Actions 32 high leave the square at 40 and are centred beside it, at (40 - 32) / 2 = 4. With
    // the gap of 8 the hint is 40 + 8 + 120 = 168 wide, and 56 + 8 + 120 = 184 for the taller
    // actions.
    const Case cases[] = {
        {{120, 32}, {0, 0, 40, 40}, {48, 4, 120, 32}, {168, 40}},
        {{120, 56}, {0, 0, 56, 56}, {64, 0, 120, 56}, {184, 56}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.actions.height());
        const Arrangement got = arrange(c.actions, QRect(0, 0, 400, 100), Qt::LeftToRight);
        EXPECT_EQ(got.refresh, c.refresh);
        EXPECT_EQ(got.actions, c.actionsAt);
        EXPECT_EQ(got.hint, c.hint);
    }
}

TEST(RefreshBesideActionsLayoutTest, RightToLeftPutsTheActionsAtTheLeftAndTheSquareAfterThem)
{
    // 168 is just the hinted width: actions from 0 to 119, gap from 120 to 127, square from 128.
    const Arrangement got = arrange({120, 32}, QRect(0, 0, 168, 40), Qt::RightToLeft);
    EXPECT_EQ(got.actions, QRect(0, 4, 120, 32));
    EXPECT_EQ(got.refresh, QRect(128, 0, 40, 40));
}

TEST(RefreshBesideActionsLayoutTest, LimitsNarrowerThanTheSquareAndGapLeaveTheActionsNoWidth)
{
    // 40 + 8 exceeds the width of 30: the square keeps its size and sticks out, and the actions
    // get 0, not a negative width.
    const Arrangement narrow = arrange({120, 32}, QRect(0, 0, 30, 100), Qt::LeftToRight);
    EXPECT_EQ(narrow.refresh.size(), QSize(40, 40));
    EXPECT_EQ(narrow.actions.width(), 0);

    const Arrangement low = arrange({120, 32}, QRect(0, 0, 400, 30), Qt::LeftToRight);
    EXPECT_EQ(low.refresh.size(), QSize(30, 30)) << "the height limit wins over the minimum side";
}

} // namespace
} // namespace corvanta::test
