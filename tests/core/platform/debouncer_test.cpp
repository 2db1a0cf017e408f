#include "core/platform/debouncer.h"

#include "support/await.h"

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
    // Time within the delay is what the test is about, and the debouncer reads no clock.
    QTest::qWait(100);
    debouncer.run([&] { ran.append("second"); });
    QTest::qWait(100);
    sinceLast.start();
    debouncer.run([&] { ran.append("third"); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 5000));
    EXPECT_GE(sinceLast.elapsed(), 300);
    test::waitOutTimersOf(debouncer.delay());
    EXPECT_EQ(ran, QStringList({"third"}));
}

TEST(Debouncer, CancelDropsThePendingAction)
{
    Debouncer debouncer(50ms);
    int runs = 0;
    debouncer.run([&] { ++runs; });
    debouncer.cancel();
    test::waitOutTimersOf(debouncer.delay());
    EXPECT_EQ(runs, 0);

    // Still usable after a cancel, also from inside its own action.
    debouncer.run([&] {
        ++runs;
        debouncer.run([&] { ++runs; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, 5000));
}

TEST(Debouncer, DestroyingItDropsThePendingAction)
{
    int runs = 0;
    {
        Debouncer debouncer(20ms);
        debouncer.run([&] { ++runs; });
    }
    test::waitOutTimersOf(20ms);
    EXPECT_EQ(runs, 0);
}
