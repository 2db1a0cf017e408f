/*
 * Hands a debouncer several actions in quick succession and checks that the last one alone runs,
 * after a full delay, and that cancelling or destroying it drops the pending one. The tests wait
 * through QTest, which keeps the event loop turning so that timers can fire.
 */
#include "core/utils/debouncer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

using namespace corvanta;
using namespace std::chrono_literals;

TEST(Debouncer, RunsOnlyTheLastActionAfterAQuietDelay)
{
    Debouncer debouncer(300ms);
    QStringList ran;
    QElapsedTimer sinceLast;

    debouncer.run([&] { ran.append("first"); });
    QTest::qWait(100);
    debouncer.run([&] { ran.append("second"); });
    QTest::qWait(100);
    // Started before run(), so the measured time covers the whole delay of the third action.
    sinceLast.start();
    debouncer.run([&] { ran.append("third"); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 5000));
    EXPECT_GE(sinceLast.elapsed(), 300);
    // Leaves time for a wrongly kept first or second action to show up.
    QTest::qWait(400);
    EXPECT_EQ(ran, QStringList({"third"}));
}

TEST(Debouncer, CancelDropsThePendingAction)
{
    Debouncer debouncer(50ms);
    int runs = 0;
    debouncer.run([&] { ++runs; });
    debouncer.cancel();
    QTest::qWait(150);
    EXPECT_EQ(runs, 0);

    // Still usable after a cancel, also from inside its own action.
    debouncer.run([&] {
        ++runs;
        // Two runs are reached only if an action may schedule the next while it is itself running.
        debouncer.run([&] { ++runs; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, 5000));
}

TEST(Debouncer, DestroyingItDropsThePendingAction)
{
    // Declared outside the inner scope, so an action that ran late would still find it alive and
    // be counted.
    int runs = 0;
    {
        Debouncer debouncer(20ms);
        debouncer.run([&] { ++runs; });
    }
    QTest::qWait(100);
    EXPECT_EQ(runs, 0);
}
