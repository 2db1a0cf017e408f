/*
 * Checks how sales become product scores and how those scores order the products a shop browses.
 * The fixture puts a JSON document in a preference, recordSold updates one store's entry in it,
 * and read answers that entry's scores decayed to a given moment. rankBrowseProducts then takes
 * such scores along with the products. The ranking tests build products and scores by hand and
 * need no preferences. The last one uses the ranking of a plain list as the reference for the
 * ranking of a CatalogPool.
 */
#include "core/platform/preferences.h"
#include "features/pos/utils/browse_rank.h"
#include "features/pos/utils/product_scores.h"

#include "support/catalog_ids.h"
#include "support/qt_printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

// A fixed moment instead of the clock, so that ages, and the decay that follows from them, come
// out the same on every run.
const Instant kScoredAt = instantFromUtcFields({2026, 3, 1, 10, 0, 0, 0});

// Entries hold their time as whole milliseconds since the epoch. The cast would cut off anything
// finer, but the times used here are whole seconds, so nothing is lost.
qint64 msAt(Instant instant)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch())
        .count();
}

class ProductScoresTest : public ::testing::Test
{
protected:
    // Writes the raw document past recordSold, so a test can start from entries that recordSold
    // would not produce, such as a wrong version or broken JSON.
    void storeScores(const QByteArray &document)
    {
        preferences.setString(ProductScores::kPreference, QString::fromUtf8(document));
    }
    QByteArray stored() const
    {
        return preferences.getString(ProductScores::kPreference).value_or(QString()).toUtf8();
    }

    // Must stay declared before preferences: the file path comes from this directory, and members
    // are destroyed in reverse, so the directory goes last.
    QTemporaryDir dir;
    Preferences preferences{dir.filePath(QStringLiteral("preferences.json"))};
};

// The score is 0.5 to the power of age / 14 days. After 60 days that is 0.0513, which is kept;
// after 61 days it is 0.0488, which is dropped from the map altogether instead of staying as a
// tiny number.
TEST_F(ProductScoresTest, ScoresHalveEveryFourteenDays)
{
    const struct
    {
        const char *name;
        std::chrono::hours age;
        std::optional<double> score;
    } cases[] = {
        {"now", 0h, 1},
        {"14 days", 14 * 24h, 0.5},
        {"28 days", 28 * 24h, 0.25},
        {"60 days: kept", 60 * 24h, 0.0513},
        {"61 days: dropped", 61 * 24h, std::nullopt},
        {"stored in the future", -24h, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A negative age puts the entry's time after the moment of reading. The score must then
        // stay 1; plain halving would raise it to about 1.05.
        JsonObject entry{{"at", msAt(kScoredAt - c.age)}, {"s", JsonObject{{"p", 1}}}};
        const ScoreMap scores = ProductScores::decay(entry, msAt(kScoredAt));
        if (c.score) {
            EXPECT_NEAR(scores.value(QStringLiteral("p")), *c.score, 0.0001);
        } else {
            EXPECT_FALSE(scores.contains(QStringLiteral("p")));
        }
    }
}

// A damaged document, version, time or score object gives no scores at all, while one bad score
// costs only itself: in the first case "b" is skipped and "a" and "c" survive. The second case
// differs from a readable one only in its version, so nothing else can explain its empty result.
TEST_F(ProductScoresTest, UnreadableEntriesCountAsEmpty)
{
    const struct
    {
        const char *name;
        QByteArray document;
        ScoreMap scores;
    } cases[] = {
        {"a readable store",
         R"({"v":1,"stores":{"s1":{"at":0,"s":{"a":2,"b":"x","c":1.5}}}})",
         {{"a", 2}, {"c", 1.5}}},
        {"another version", R"({"v":2,"stores":{"s1":{"at":0,"s":{"a":2}}}})", {}},
        {"not JSON", "{v:1", {}},
        {"a time that is not whole", R"({"v":1,"stores":{"s1":{"at":0.5,"s":{"a":2}}}})", {}},
        {"scores that are not an object", R"({"v":1,"stores":{"s1":{"at":0,"s":[1]}}})", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storeScores(c.document);
        // At the epoch itself: no decay.
        EXPECT_EQ(ProductScores::read(preferences, QStringLiteral("s1"), Instant{}), c.scores);
    }
}

// Old scores decay to the moment of the sale before points are added. "a" goes from 2 to 1 over 14
// days and gains 1, giving 2; "gone" falls from 0.06 to 0.03 and disappears.
TEST_F(ProductScoresTest, ASaleAddsOnePointPerProduct)
{
    storeScores(R"({"v":1,"stores":{"s2":{"at":5,"s":{"x":"odd"}},"s1":{"at":)" +
                QByteArray::number(msAt(kScoredAt - 14 * 24h)) + R"(,"s":{"a":2,"gone":0.06}}}})");
    // Repeated ids in one sale count once and the empty id is ignored, so this call gives "a" and
    // "b" one point each.
    ProductScores::recordSold(preferences, QStringLiteral("s1"), {"a", "b", "a", "", "b"},
                              kScoredAt);
    // A second sale at the same moment adds a further point without decay, taking "b" from 1 to 2.
    ProductScores::recordSold(preferences, QStringLiteral("s1"), {"b"}, kScoredAt);

    EXPECT_EQ(ProductScores::read(preferences, QStringLiteral("s1"), kScoredAt),
              (ScoreMap{{"a", 2}, {"b", 2}}));
    const JsonObject stores = parseJson(stored()).toMap().value("stores").toMap();
    // Other stores are written back as they were read.
    EXPECT_EQ(stores.value("s2"), parseJson(R"({"at":5,"s":{"x":"odd"}})"));
    // The entry's time moves to the sale, because the stored scores are now decayed up to that
    // moment. Keeping the old time would decay them twice.
    EXPECT_EQ(stores.value("s1").toMap().value("at"), JsonValue(msAt(kScoredAt)));
}

TEST_F(ProductScoresTest, NothingIsWrittenWithoutStoreOrProducts)
{
    // The spy is attached before the calls, so a write by any of the three would be counted. A
    // missing store, an empty store id and an empty product list must each leave the preference
    // alone.
    QSignalSpy writes(&preferences, &Preferences::changed);
    ProductScores::recordSold(preferences, std::nullopt, {"a"}, kScoredAt);
    ProductScores::recordSold(preferences, QString(), {"a"}, kScoredAt);
    ProductScores::recordSold(preferences, QStringLiteral("s1"), {}, kScoredAt);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(ProductScores::read(preferences, std::nullopt, kScoredAt).isEmpty());
}

// Other stores survive a sale only when the document can be read. Here the version is 2, so "s9"
// is not carried over and the new document holds "s1" alone.
TEST_F(ProductScoresTest, AnUnreadableDocumentIsReplacedByTheNextSale)
{
    storeScores(R"({"v":2,"stores":{"s9":{"at":0,"s":{"z":1}}}})");
    ProductScores::recordSold(preferences, QStringLiteral("s1"), {"a"}, kScoredAt);
    EXPECT_EQ(parseJson(stored()).toMap().value("stores").toMap().keys(), QList<JsonValue>({"s1"}));
}

// Uses the id as the name too, so a product needs only the fields that the ranking cases vary.
Product browseProduct(const QString &id, Instant created, Instant updated, bool loose = false)
{
    Product product;
    product.id = id;
    product.name = id;
    product.createdAt = created;
    product.updatedAt = updated;
    product.isLooseGood = loose;
    return product;
}

// Six of the newest lead, n7 to n2. The scored ones follow: s3 with 3, then s2 before s1 because
// both have 2 and s2 was updated later, then n1, which missed the first six but has a score of 1.
// The rest go by update time, and r1's score of 0 earns it no place among the scored.
TEST(BrowseRank, NewThenScoredThenRecentlyUpdated)
{
    const Instant old = kScoredAt - 30 * 24h;
    QList<Product> products;
    // Eight products created today, n0 first: only the six newest lead.
    for (int i = 0; i < 8; ++i)
        products.append(
            browseProduct(QStringLiteral("n%1").arg(i), kScoredAt - 1h + i * 1min, old));
    products.append(browseProduct("r1", old, kScoredAt - 2h));
    products.append(browseProduct("r2", old, kScoredAt - 1h));
    products.append(browseProduct("s1", old, kScoredAt - 5h));
    products.append(browseProduct("s2", old, kScoredAt - 4h));
    products.append(browseProduct("s3", old, kScoredAt - 9h));
    products.append(
        browseProduct("edge", kScoredAt - 7 * 24h + 1s, old)); // still new, not shown first
    const ScoreMap scores{{"s1", 2}, {"s2", 2}, {"s3", 3}, {"n1", 1}, {"r1", 0}};

    EXPECT_EQ(idsOf(rankBrowseProducts(products, scores, kScoredAt)),
              QStringList({"n7", "n6", "n5", "n4", "n3", "n2", "s3", "s2", "s1", "n1", "r2", "r1",
                           "n0", "edge"}));
}

// Product i was updated i minutes before the ranking, so without scores the order is p0, p1 and so
// on, cut after p99.
TEST(BrowseRank, AtMostAHundredProductsAndLooseGoodsWhenAsked)
{
    QList<Product> products;
    for (int i = 0; i < 250; ++i)
        products.append(browseProduct(QStringLiteral("p%1").arg(i), kScoredAt - 30 * 24h,
                                      kScoredAt - std::chrono::minutes(i), i % 50 == 0));
    const QList<Product> ranked = rankBrowseProducts(products, {}, kScoredAt);
    ASSERT_EQ(ranked.size(), 100);
    EXPECT_EQ(ranked.first().id, QStringLiteral("p0"));
    EXPECT_EQ(ranked.last().id, QStringLiteral("p99"));
    // p100, p150 and p200 lie beyond the first hundred, so loose goods must be picked out before
    // the list is cut. The score then lifts p100 above p0.
    EXPECT_EQ(idsOf(rankBrowseProducts(products, {{"p100", 1}}, kScoredAt, true)),
              QStringList({"p100", "p0", "p50", "p150", "p200"}));
}

// A pool's lists of recent products give the order that the whole list gives, built afresh and
// after changes: few and many products, new ones, scored ones, loose goods and equal times.
TEST(BrowseRank, APoolGivesTheOrderOfTheWholeList)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        // Small ranges make equal names and update times common, which exercises the tie-breaking.
        // Creation runs from one hour after kScoredAt to nearly twelve days before it, so products
        // fall on both sides of the limit for new ones.
        const auto made = [&](int i) {
            Product product =
                browseProduct(QStringLiteral("p%1").arg(i), kScoredAt - pick(0, 12) * 24h + 1h,
                              kScoredAt - pick(0, 60) * 1h, pick(0, 3) == 0);
            product.name = QStringLiteral("tea %1").arg(pick(0, 30));
            return product;
        };
        // The first nine seeds cover small catalogues, possibly empty ones; the last three use
        // 3000 products.
        const int count = seed < 10 ? pick(0, 400) : 3000;
        QList<Product> products;
        ScoreMap scores;
        for (int i = 0; i < count; ++i) {
            products.append(made(i));
            if (pick(0, 9) == 0)
                scores.insert(products.last().id, pick(1, 4));
        }
        auto pool = std::make_unique<CatalogPool>(products);
        // Mirrors the pool by sequence number, counting from 0 in list order, so that changes can
        // name products the pool still holds.
        QMap<qint64, Product> stored;
        for (int i = 0; i < count; ++i)
            stored.insert(i, products.at(i));
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            // Taken from the pool in its own order, so that both rankings start from the same
            // sequence and ties cannot differ because of the input.
            QList<Product> ordered;
            for (qsizetype i = 0; i < pool->size(); ++i)
                ordered.append(pool->products().at(i));
            for (const bool looseOnly : {false, true}) {
                EXPECT_EQ(idsOf(rankBrowseProducts(*pool, scores, kScoredAt, looseOnly)),
                          idsOf(rankBrowseProducts(ordered, scores, kScoredAt, looseOnly)));
            }
            // Products made or changed now lead; some of those shown go.
            QList<PoolChange> changes;
            // One product may be picked several times, so the list can change it twice or change
            // it and then remove it. The mirror is updated at each step to stay in line with the
            // last change.
            for (int i = 0; i < 30 && !stored.isEmpty(); ++i) {
                const qint64 seq = stored.keys().at(pick(0, int(stored.size()) - 1));
                if (pick(0, 2) == 0) {
                    changes.append({seq, std::nullopt});
                    stored.remove(seq);
                } else {
                    Product changed = made(int(seq));
                    changed.updatedAt = kScoredAt - pick(0, 3) * 1min;
                    changes.append({seq, changed});
                    stored.insert(seq, changed);
                }
            }
            // If the highest product was just removed, its number is used again, so one list can
            // hold a removal and then a new product under the same number. Scores are never
            // cleaned up either, so some belong to products that are gone.
            const qint64 next = stored.isEmpty() ? 0 : stored.lastKey() + 1;
            changes.append({next, made(int(next))});
            stored.insert(next, changes.last().product.value());
            // The new pool is built completely from the old one before the assignment releases the
            // old one.
            pool = std::make_unique<CatalogPool>(pool->withChanges(changes));
        }
    }
}

} // namespace
