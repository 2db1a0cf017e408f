/*
 * Clicks a tappable wrapper on its content and near its corner, and checks that only a completed
 * left click counts. Without an action it ignores taps and shows no pointing hand; setting one
 * later turns on both.
 */
#include "core/widgets/bounce_tap.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(BounceTap, TapAnywhereRunsTheActionAndACancelledPressDoesNot)
{
    int taps = 0;
    BounceTap tap(new QLabel(QStringLiteral("Rice 5 kg")), [&taps] { ++taps; });
    tap.resize(200, 80);
    tap.show();
    QTest::mouseClick(tap.findChild<QLabel *>(), Qt::LeftButton); // on the content
    // Five pixels inside the far corner of the 200 by 80 widget.
    QTest::mouseClick(&tap, Qt::LeftButton, {}, QPoint(195, 75));
    EXPECT_EQ(taps, 2);

    QTest::mousePress(&tap, Qt::LeftButton, {}, QPoint(10, 10));
    // At x 300 the release lies outside the width of 200, so the press is given up.
    QTest::mouseRelease(&tap, Qt::LeftButton, {}, QPoint(300, 10)); // dragged off
    QTest::mouseClick(&tap, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 2);
}

TEST(BounceTap, WithoutActionDoesNothing)
{
    BounceTap tap(new QLabel(QStringLiteral("Rice 5 kg")));
    tap.show();
    EXPECT_FALSE(tap.isTapEnabled());
    EXPECT_NE(tap.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&tap, Qt::LeftButton);

    int taps = 0;
    tap.setOnTap([&taps] { ++taps; });
    EXPECT_EQ(tap.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&tap, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}
