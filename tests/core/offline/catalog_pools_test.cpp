#include "core/offline/catalog_pools.h"

#include "support/catalog_fixture.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QString kPoolsStore = QStringLiteral("s1");

class CatalogPoolsTest : public ::testing::Test
{
protected:
    QFuture<void> save(const QList<JsonObject> &products, const QString &storeId = kPoolsStore)
    {
        return file.db.saveProductCache(storeId, products, std::nullopt, std::nullopt);
    }
    QStringList poolIds(const QString &storeId = kPoolsStore)
    {
        return idsOf(await(pools.pool(storeId))->search(QString(), 1000));
    }

    TempDatabase file;
    CatalogPools pools{file.db};
};

TEST_F(CatalogPoolsTest, KeepsThePoolUntilTheCacheIsWritten)
{
    await(save({productJson("p1", "Rice")}));
    const CatalogPoolPtr first = await(pools.pool(kPoolsStore));
    EXPECT_EQ(await(pools.pool(kPoolsStore)), first);
    EXPECT_EQ(pools.loadsStarted(), 1);

    await(save({productJson("p1", "Rice"), productJson("p2", "Tea")}));
    EXPECT_EQ(poolIds(), QStringList({"p1", "p2"}));
    // Another store's row and a store without one.
    await(save({productJson("x1", "Salt")}, QStringLiteral("s2")));
    EXPECT_EQ(poolIds(QStringLiteral("s2")), QStringList({"x1"}));
    EXPECT_TRUE(await(pools.pool(QStringLiteral("none")))->isEmpty());
}

// A shop computer with one or two processors has as many workers: a build that waits on its own
// worker for the parts it hands out must not leave none to do them.
TEST_F(CatalogPoolsTest, BuildsFinishOnAPoolOfOneWorker)
{
    QThreadPool *workers = QThreadPool::globalInstance();
    const int usual = workers->maxThreadCount();
    workers->setMaxThreadCount(1);
    const auto restore = qScopeGuard([&] { workers->setMaxThreadCount(usual); });

    QList<JsonObject> products;
    for (int i = 0; i < 5000; ++i)
        products.append(productJson(QByteArray("p" + QByteArray::number(i)).constData(),
                                    QByteArray("Rice " + QByteArray::number(i)).constData()));
    await(save(products));
    await(save(products.mid(0, 3000), QStringLiteral("s2")));
    auto first = pools.pool(kPoolsStore);
    auto second = pools.pool(QStringLiteral("s2"));
    EXPECT_EQ(await(std::move(first))->search(QString(), 10000).size(), 5000);
    EXPECT_EQ(await(std::move(second))->search(QString(), 10000).size(), 3000);
}

// A reader that finds the only worker taken for long decodes parts itself: the pool still keeps
// stored order (the first stored holder of an id and a barcode wins) across parts decoded on
// either thread, and an unreadable product in a late part costs only itself.
TEST_F(CatalogPoolsTest, AReaderWhoseWorkersAreTakenKeepsStoredOrder)
{
    QThreadPool *workers = QThreadPool::globalInstance();
    const int usual = workers->maxThreadCount();
    workers->setMaxThreadCount(1);
    const auto restore = qScopeGuard([&] { workers->setMaxThreadCount(usual); });

    // Six parts of a load.
    constexpr int kCount = 6 * 2048;
    QList<JsonObject> products;
    for (int i = 0; i < kCount; ++i) {
        const QByteArray number = QByteArray::number(i);
        products.append(productJson(("p" + number).constData(), ("Item " + number).constData(),
                                    ("code" + number).constData()));
    }
    products[10] = productJson("twin", "First twin", "shared-code");
    products[kCount - 10] = productJson("twin", "Last twin", "shared-code");
    products[kCount - 20].remove(QStringLiteral("name"));
    await(save(products));

    // Other work holds the worker well past the reader's patience; whichever thread decodes a
    // part, the answers below are the same.
    workers->start([] { QThread::msleep(600); });
    const CatalogPoolPtr pool = await(pools.pool(kPoolsStore));
    EXPECT_EQ(pool->size(), kCount - 1);
    EXPECT_EQ(pool->byId(QStringLiteral("twin"))->name, QStringLiteral("First twin"));
    EXPECT_EQ(pool->byBarcode(QStringLiteral("shared-code"))->name, QStringLiteral("First twin"));
    EXPECT_EQ(pool->byId(QStringLiteral("p%1").arg(kCount - 1))->name,
              QStringLiteral("Item %1").arg(kCount - 1));
}

// A question asked after a write was issued sees it, even before the write has finished.
TEST_F(CatalogPoolsTest, AnAnswerNeverPredatesItsQuestion)
{
    await(save({productJson("p1", "Rice")}));
    await(pools.pool(kPoolsStore));

    auto before = pools.pool(kPoolsStore);
    const QFuture<void> write = save({productJson("p2", "Tea")});
    auto after = pools.pool(kPoolsStore);
    EXPECT_EQ(idsOf(await(std::move(before))->search(QString())), QStringList({"p1"}));
    EXPECT_EQ(idsOf(await(std::move(after))->search(QString())), QStringList({"p2"}));
    EXPECT_TRUE(write.isFinished());
}

// Torn down between a write and its edit: the question still ends (with nothing) instead of
// leaving its callers suspended for good.
TEST_F(CatalogPoolsTest, AQuestionWaitingForAWriteEndsWhenThePoolsGo)
{
    auto owned = std::make_unique<CatalogPools>(file.db);
    await(save({productJson("p1", "Rice")}));
    await(owned->pool(kPoolsStore));
    const QFuture<void> write = save({productJson("p2", "Tea")});
    auto waiting = owned->pool(kPoolsStore);
    owned.reset();
    EXPECT_TRUE(await(std::move(waiting))->isEmpty());
    await(write);
}

TEST_F(CatalogPoolsTest, ABurstOfWritesRebuildsAFewTimes)
{
    await(save({productJson("p0", "Start")}));
    await(pools.pool(kPoolsStore));
    QFuture<void> last;
    for (int i = 1; i <= 20; ++i)
        last = save({productJson(QByteArray("p" + QByteArray::number(i)).constData(), "Item")});
    await(last);
    EXPECT_EQ(poolIds(), QStringList({"p20"}));
    // The first load, and one rebuild that read the text after the last write.
    EXPECT_EQ(pools.loadsStarted(), 2);
}

TEST_F(CatalogPoolsTest, OnlyTheStoreInUseIsRebuiltAfterAWrite)
{
    await(save({productJson("p1", "Rice")}));
    await(save({productJson("x1", "Salt")}, QStringLiteral("s2")));
    await(pools.pool(QStringLiteral("s2")));
    await(pools.pool(kPoolsStore));
    const int loads = pools.loadsStarted();

    // Loads start when the write is announced.
    QSignalSpy announced(&file.db, &AppDatabase::productCacheChanged);
    await(save({productJson("p2", "Tea")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pools.loadsStarted() == loads + 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced.count() == 1; }, 5000));
    EXPECT_EQ(pools.loadsStarted(), loads + 1);
    EXPECT_EQ(poolIds(), QStringList({"p2"}));
    EXPECT_EQ(pools.loadsStarted(), loads + 1);
}

} // namespace
