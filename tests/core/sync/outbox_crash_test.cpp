#include "support/qt_printers.h"
#include "support/sync_harness.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Runs the child against the harness's files and backend until it is killed; gives the outbox
// ids of the sales whose `submit` returned.
QList<qint64> runChildUntilKilled(SyncHarness &sync, int killAfter, int killAtMicroseconds)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationDirPath() +
                     QStringLiteral("/outbox_crash_child"));
    child.setArguments({sync.file.path(), sync.dir.filePath(QStringLiteral("child.json")),
                        sync.backend.baseUrl().toString(), QString::number(killAfter)});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    EXPECT_TRUE(child.waitForStarted());
    if (killAfter == 0) {
        // Let it sell a while, then kill it at an arbitrary moment of its work.
        EXPECT_TRUE(QTest::qWaitFor([&] { return child.canReadLine(); }, 30'000));
        QThread::usleep(static_cast<unsigned long>(killAtMicroseconds));
        child.kill(); // SIGKILL
    }
    EXPECT_TRUE(child.waitForFinished(30'000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    QList<qint64> returned;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("R "))
            returned.append(line.mid(2).toLongLong());
    }
    return returned;
}

} // namespace

TEST(OutboxCrash, EverySaleThatWasTakenSurvivesAKillAndReachesTheBackendOnce)
{
    SyncHarness sync;
    QList<qint64> taken;
    // Killed by itself right after a submit returned, and by the test at arbitrary moments:
    // inside a write, between the write and the send, during a send.
    const std::pair<int, int> runs[] = {{1, 0},       {12, 0},      {0, 0},  {0, 700},
                                        {0, 5'000},   {0, 31'000},  {25, 0}, {0, 90'000},
                                        {0, 150'000}, {0, 230'000}, {3, 0},  {0, 300'000}};
    for (const auto &[killAfter, killAt] : runs) {
        SCOPED_TRACE(killAfter ? "killed itself" : "killed at an arbitrary moment");
        const QList<qint64> returned = runChildUntilKilled(sync, killAfter, killAt);
        if (killAfter) {
            EXPECT_EQ(returned.size(), killAfter);
        }
        taken += returned;
    }
    ASSERT_FALSE(taken.isEmpty());

    // After the restart every taken sale is in the outbox.
    QHash<qint64, OutboxData> rows;
    for (const QVariantList &r : sync.file.raw(QStringLiteral("SELECT id FROM sales_outbox")))
        rows.insert(r[0].toLongLong(), sync.row(r[0].toLongLong()));
    for (qint64 id : taken)
        EXPECT_TRUE(rows.contains(id)) << "sale " << id << " was taken and lost";

    // Sales the backend confirmed before the crash are not sent again; the rest are sent now.
    QHash<QString, qsizetype> receivedBefore;
    for (const QString &syncId : sync.outbox.received())
        receivedBefore[syncId] += 1;
    await(sync.engine.drain());
    EXPECT_EQ(await(sync.file.db.pendingCount()), 0);

    const QStringList applied = sync.outbox.applied();
    EXPECT_EQ(QSet<QString>(applied.begin(), applied.end()).size(), applied.size());
    QStringList inOutbox = sync.outboxSyncIds();
    QStringList sortedApplied = applied;
    inOutbox.sort();
    sortedApplied.sort();
    EXPECT_EQ(sortedApplied, inOutbox) << "the backend holds exactly the outbox, each sale once";
    const QStringList received = sync.outbox.received();
    for (const OutboxData &before : rows) {
        const OutboxData now = sync.row(before.id);
        EXPECT_EQ(now.receiptNumber, sync.outbox.receiptOf(now.offlineSyncId));
        if (before.status == OutboxStatus::synced) {
            EXPECT_EQ(received.count(before.offlineSyncId), receivedBefore[before.offlineSyncId]);
        }
    }
}
