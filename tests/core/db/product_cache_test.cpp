#include "support/qt_printers.h"
#include "support/temp_database.h"

#include "core/db/product_list.h"

#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <random>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

JsonObject product(const char *id, JsonValue stock = 1)
{
    JsonObject p;
    p.insert(QStringLiteral("id"), QString::fromUtf8(id));
    p.insert(QStringLiteral("stock"), stock);
    return p;
}

const QString kStore = QStringLiteral("s1");

class ProductCache : public ::testing::Test
{
protected:
    // Each element of the list text in a row of its own.
    void save(const QString &listJson, std::optional<DeltaCursor> cursor = std::nullopt)
    {
        await(file.db.saveProductCache(kStore, {},
                                       cursor ? std::optional(cursor->id) : std::nullopt,
                                       cursor ? std::optional(cursor->updatedAt) : std::nullopt));
        // Stored elements that the client itself would never write.
        const JsonArray list = parseJson(listJson.toUtf8()).toArray();
        for (qsizetype seq = 0; seq < list.size(); ++seq) {
            const JsonValue id = list.at(seq).toMap().value(QStringLiteral("id"));
            file.raw(
                QStringLiteral("INSERT INTO product_cache_item VALUES ('%1', %2, %3, '%4')")
                    .arg(kStore)
                    .arg(seq)
                    .arg(id.isString() ? u'\'' + id.toString() + u'\'' : QStringLiteral("NULL"))
                    .arg(QString::fromUtf8(toJsonBytes(list.at(seq)))));
        }
    }
    std::optional<ProductCacheData> stored() { return await(file.db.loadProductCache(kStore)); }
    QString payload() { return stored().value().payloadJson; }

    TempDatabase file;
};

} // namespace

TEST_F(ProductCache, SaveReplacesTheStoresRow)
{
    await(file.db.saveProductCache(kStore, {product("a")}, QStringLiteral("c1"),
                                   QStringLiteral("2024-01-01T00:00:00Z")));
    file.clock.advance(10s);
    await(file.db.saveProductCache(kStore, {product("b")}, std::nullopt, std::nullopt));
    const auto row = stored().value();
    EXPECT_EQ(row.payloadJson, QStringLiteral(R"([{"id":"b","stock":1}])"));
    EXPECT_EQ(row.cachedAt, at("2024-03-05T12:00:10Z"));
    EXPECT_FALSE(row.cursorId || row.cursorUpdatedAt);
    EXPECT_FALSE(await(file.db.loadProductCache(QStringLiteral("other"))));
}

TEST_F(ProductCache, DeltaWithoutARowStoresTheChangesAndCursor)
{
    const DeltaCursor to{QStringLiteral("p9"), QStringLiteral("2024-03-05T11:00:00.123456Z")};
    EXPECT_TRUE(await(file.db.applyProductDelta(kStore, {product("a"), product("b")},
                                                {QStringLiteral("zz")}, std::nullopt, to)));
    const auto row = stored().value();
    EXPECT_EQ(row.payloadJson, QStringLiteral(R"([{"id":"a","stock":1},{"id":"b","stock":1}])"));
    EXPECT_EQ(row.cursorId, to.id);
    EXPECT_EQ(row.cursorUpdatedAt, to.updatedAt);
}

TEST_F(ProductCache, DeltaFromAnotherCursorWritesNothing)
{
    const DeltaCursor stored1{QStringLiteral("p1"), QStringLiteral("t1")};
    save(QStringLiteral(R"([{"id":"a"}])"), stored1);
    const auto before = stored();
    QSignalSpy edits(&file.db, &AppDatabase::productCacheEdited);
    QSignalSpy changes(&file.db, &AppDatabase::productCacheChanged);
    const std::optional<DeltaCursor> wrongFroms[] = {
        std::nullopt,
        DeltaCursor{QStringLiteral("p1"), QStringLiteral("t2")},
        DeltaCursor{QStringLiteral("p2"), QStringLiteral("t1")},
    };
    for (const auto &from : wrongFroms) {
        EXPECT_FALSE(await(file.db.applyProductDelta(kStore, {product("x")}, {}, from, stored1)));
        EXPECT_EQ(stored(), before);
    }
    // No row at all, but a cursor to start from: nothing matches either.
    EXPECT_FALSE(await(file.db.applyProductDelta(QStringLiteral("s2"), {}, {}, stored1, stored1)));
    EXPECT_FALSE(await(file.db.loadProductCache(QStringLiteral("s2"))));
    // Nothing written, so no change announced: only the write that follows is, each write's
    // announcement coming with its edit, in order.
    await(file.db.patchProductStock(kStore, {{QStringLiteral("a"), 1}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edits.count() == 5; }));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ProductCache, DeltaMergesInStoredOrder)
{
    const DeltaCursor from{QStringLiteral("p1"), QStringLiteral("t1")};
    save(QStringLiteral(R"([{"id":"a","stock":1},7,{"id":3},{"id":"b","stock":1},{"id":"c"}])"),
         from);
    JsonObject noId;
    noId.insert(QStringLiteral("name"), QStringLiteral("x"));
    EXPECT_TRUE(await(file.db.applyProductDelta(kStore, {product("d"), product("a", 5), noId},
                                                {QStringLiteral("c"), QStringLiteral("missing")},
                                                from, std::nullopt)));
    const auto row = stored().value();
    // The changed product keeps its place, new ones go last; entries without a text id go.
    EXPECT_EQ(row.payloadJson, QStringLiteral(R"([{"id":"a","stock":5},{"id":"b","stock":1},)"
                                              R"({"id":"d","stock":1}])"));
    EXPECT_FALSE(row.cursorId || row.cursorUpdatedAt);
}

TEST_F(ProductCache, PatchStockAddsAndNeverGoesBelowZero)
{
    save(QStringLiteral(R"([{"id":"a","stock":2},{"id":"b","stock":"4.5"},{"id":"c","stock":"x"},)"
                        R"({"id":"d","stock":true},{"id":"e"},{"id":"f","stock":3},"junk"])"),
         DeltaCursor{QStringLiteral("k"), QStringLiteral("t")});
    await(file.db.patchProductStock(kStore, {{QStringLiteral("a"), -5},
                                             {QStringLiteral("b"), 1},
                                             {QStringLiteral("c"), 2},
                                             {QStringLiteral("d"), 1.5},
                                             {QStringLiteral("e"), 1}}));
    const auto row = stored().value();
    EXPECT_EQ(
        row.payloadJson,
        QStringLiteral(R"([{"id":"a","stock":0},{"id":"b","stock":5.5},{"id":"c","stock":2.0},)"
                       R"({"id":"d","stock":1.5},{"id":"e","stock":1.0},{"id":"f","stock":3},)"
                       R"("junk"])"));
    EXPECT_EQ(row.cursorId, QStringLiteral("k"));
    EXPECT_EQ(row.cursorUpdatedAt, QStringLiteral("t"));
}

TEST_F(ProductCache, RewritesEditMatchingProducts)
{
    save(QStringLiteral(R"([{"id":"a","stock":1},{"id":"b","stock":1},{"id":"a","stock":2}])"));
    await(file.db.patchProductCache(kStore, product("a", 9)));
    EXPECT_EQ(payload(), QStringLiteral(R"([{"id":"a","stock":9},{"id":"b","stock":1},)"
                                        R"({"id":"a","stock":2}])"));
    await(file.db.patchProductCache(kStore, product("n", 0)));
    JsonObject fields;
    fields.insert(QStringLiteral("name"), QStringLiteral("Tea"));
    fields.insert(QStringLiteral("stock"), 4);
    await(file.db.patchProductFields(kStore, {{QStringLiteral("b"), fields}}));
    await(file.db.removeFromProductCache(kStore, QStringLiteral("a")));
    EXPECT_EQ(payload(),
              QStringLiteral(R"([{"id":"b","stock":4,"name":"Tea"},{"id":"n","stock":0}])"));
    // A product given another id is found by that id from then on, and no longer by the old one.
    await(file.db.patchProductFields(
        kStore, {{QStringLiteral("b"), {{QStringLiteral("id"), QStringLiteral("z")}}}}));
    await(file.db.removeFromProductCache(kStore, QStringLiteral("b")));
    await(file.db.patchProductStock(kStore, {{QStringLiteral("z"), 1}}));
    EXPECT_EQ(payload(),
              QStringLiteral(R"([{"id":"z","stock":5.0,"name":"Tea"},{"id":"n","stock":0}])"));
}

TEST_F(ProductCache, RewritesThatHaveNothingToDoWriteNothing)
{
    save(QStringLiteral(R"([{"id":"a","stock":1}])"));
    const auto before = stored();
    file.clock.advance(10s);
    JsonObject numericId;
    numericId.insert(QStringLiteral("id"), 5);
    await(file.db.patchProductCache(kStore, numericId));
    await(file.db.patchProductStock(kStore, {}));
    await(file.db.patchProductFields(kStore, {}));
    EXPECT_EQ(stored(), before);
    await(file.db.removeFromProductCache(kStore, QStringLiteral("missing")));
    await(file.db.patchProductStock(kStore, {{QStringLiteral("missing"), 1}}));
    EXPECT_EQ(stored(), before);

    await(file.db.patchProductCache(QStringLiteral("no-row"), product("a")));
    EXPECT_FALSE(await(file.db.loadProductCache(QStringLiteral("no-row"))));
}

TEST_F(ProductCache, OverlappingRewritesLoseNothing)
{
    await(file.db.saveProductCache(kStore, {product("a", 100), product("b", 100)}, std::nullopt,
                                   std::nullopt));
    QList<QFuture<void>> writes;
    for (int i = 0; i < 40; ++i) {
        writes.append(file.db.patchProductStock(kStore, {{QStringLiteral("a"), -1}}));
        writes.append(file.db.patchProductFields(
            kStore, {{QStringLiteral("b"), JsonObject{{QStringLiteral("n"), i}}}}));
    }
    for (const auto &write : writes)
        await(write);
    EXPECT_EQ(payload(),
              QStringLiteral(R"([{"id":"a","stock":60.0},{"id":"b","stock":100,"n":39}])"));
}

TEST_F(ProductCache, EveryWriteIsAnnounced)
{
    QSignalSpy changes(&file.db, &AppDatabase::productCacheChanged);
    await(file.db.saveProductCache(kStore, {product("a")}, std::nullopt, std::nullopt));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }));
    // A rewrite of a store without a row writes nothing and says nothing.
    await(file.db.patchProductStock(QStringLiteral("no-row"), {{QStringLiteral("a"), 1}}));
    await(file.db.patchProductStock(kStore, {{QStringLiteral("a"), 1}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count() == 2; }));
    // Announced with the tables it wrote, at once with a change of the cache.
    QSignalSpy tables(&file.db, &AppDatabase::tablesChanged);
    await(file.db.saveList(kStore, QStringLiteral("k"), {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tables.isEmpty(); }));
    EXPECT_EQ(tables.first().first().value<DbTables>(), DbTables(DbTable::listCache));
    EXPECT_EQ(changes.count(), 2);
}

// The texts of a cold load come as stored, letters beyond ASCII and malformed elements included, in
// stored order and in parts of the size asked for; also when each part is read into the memory of
// the one before, given back emptied.
TEST_F(ProductCache, ReadsTheStoredTextsInParts)
{
    save(R"([{"id":"a","name":"Čaj"},{"id":"b"},[1,2],{"id":"c","name":"চা"},{"id":"d"}])");
    for (const bool givesBack : {false, true}) {
        SCOPED_TRACE(givesBack);
        QList<StoredTexts> parts;
        const auto take = [&parts, givesBack](StoredTexts part) {
            // A copy of its own, so that the part given back still holds its memory.
            parts.append(
                {part.seqs, QByteArray(part.text.constData(), part.text.size()), part.ends});
            if (!givesBack)
                return StoredTexts{};
            part.clear();
            return part;
        };
        EXPECT_TRUE(await(file.db.readStoredProducts(kStore, 2, take)));
        QList<qsizetype> sizes;
        QList<StoredProduct> read;
        for (const StoredTexts &part : std::as_const(parts)) {
            sizes.append(part.size());
            for (qsizetype i = 0; i < part.size(); ++i)
                read.append({part.seqs.at(i), QString::fromUtf8(part.at(i))});
        }
        EXPECT_EQ(sizes, (QList<qsizetype>{2, 2, 1}));
        EXPECT_EQ(read, await(file.db.loadStoredProducts(kStore)).value());

        parts.clear();
        EXPECT_FALSE(await(file.db.readStoredProducts(QStringLiteral("other"), 2, take)));
        EXPECT_TRUE(parts.isEmpty());
    }
}

// A read of the stored texts, however long it waits for its taker, leaves the database free for
// every other statement, and reads the file as it stood after the writes issued before it: a write
// issued before it is in what it reads, one issued after is not.
TEST_F(ProductCache, AReadOfTheStoredTextsHoldsUpNoOtherStatement)
{
    save(R"([{"id":"a"},{"id":"b"},{"id":"c"}])");
    QSemaphore held;
    QList<QByteArray> texts;
    const auto take = [&](StoredTexts part) {
        for (qsizetype i = 0; i < part.size(); ++i)
            texts.append(part.at(i).toByteArray());
        if (texts.size() == 1)
            held.acquire();
        return StoredTexts{};
    };
    file.db.patchProductStock(kStore, {{QStringLiteral("a"), 5}});
    const QFuture<bool> reading = file.db.readStoredProducts(kStore, 1, take);
    const QFuture<void> after = file.db.patchProductCache(kStore, product("d"));
    const QFuture<void> listed = file.db.saveList(kStore, QStringLiteral("k"), {});
    const bool others =
        QTest::qWaitFor([&] { return after.isFinished() && listed.isFinished(); }, 10'000);
    const bool stillReading = !reading.isFinished();
    held.release();
    EXPECT_TRUE(others);
    EXPECT_TRUE(stillReading);
    ASSERT_TRUE(await(reading));
    QStringList read;
    for (const QByteArray &text : std::as_const(texts)) {
        const JsonObject stored = parseJson(text).toMap();
        read.append(stored.value(QStringLiteral("id")).toString() + u':' +
                    QString::number(stored.value(QStringLiteral("stock")).toDouble()));
    }
    EXPECT_EQ(read,
              (QStringList{QStringLiteral("a:5"), QStringLiteral("b:0"), QStringLiteral("c:0")}));
}

// Every way a product is written stores its JSON as text, letters beyond ASCII as they were: what
// the other readers of the file (and older versions of the client) read as text.
TEST_F(ProductCache, EveryWriteStoresTheProductAsText)
{
    const DeltaCursor start{QStringLiteral("c"), QStringLiteral("t0")};
    save(R"([{"id":"a","name":"Tea"},{"id":"b","name":"Milk"}])", start);
    const auto named = [](const char *id, const char *name) {
        JsonObject p = product(id);
        p.insert(QStringLiteral("name"), QString::fromUtf8(name));
        return p;
    };
    ASSERT_TRUE(await(
        file.db.applyProductDelta(kStore, {named("a", "Čaj ঘর"), named("n", "Café 日本 🍵")}, {},
                                  start, DeltaCursor{QStringLiteral("c"), QStringLiteral("t1")})));
    await(file.db.patchProductCache(kStore, named("b", "Leche ñ")));
    await(file.db.patchProductCache(kStore, named("p", "Pão")));
    await(file.db.patchProductFields(kStore,
                                     {{QStringLiteral("p"), {{QStringLiteral("unit"), "kg·m"}}}}));
    await(file.db.patchProductStock(kStore, {{QStringLiteral("n"), -1}}));

    EXPECT_EQ(file.raw(QStringLiteral("SELECT DISTINCT typeof(payload_json) FROM "
                                      "product_cache_item")),
              (QList<QVariantList>{{QStringLiteral("text")}}));
    EXPECT_EQ(payload(), QString::fromUtf8(R"([{"id":"a","stock":1,"name":"Čaj ঘর"},)"
                                           R"({"id":"b","stock":1,"name":"Leche ñ"},)"
                                           R"({"id":"n","stock":0,"name":"Café 日本 🍵"},)"
                                           R"({"id":"p","stock":1,"name":"Pão","unit":"kg·m"}])"));
}

// The stored catalogue is edited where a change lands, yet after every write it reads as the whole
// list rewritten by the rules of each write would: a delta merges into an ordered map of the stored
// products (entries without a text id go), a product patch replaces the first of its id or comes
// last, a removal takes every one of an id, fields and stock go onto each product of an id. A long
// seeded run of every kind of write, ids repeated within a delta and renamed by a field patch.
TEST_F(ProductCache, EveryWriteLeavesWhatRewritingTheWholeListWould)
{
    save(QStringLiteral(R"([{"id":"p1","stock":3},"junk",{"id":7},{"id":"p2","stock":"4.5"}])"),
         DeltaCursor{QStringLiteral("c"), QStringLiteral("t0")});
    JsonArray whole = parseJson(payload().toUtf8()).toArray();
    std::mt19937 random(45);
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    const auto idAt = [](int n) { return QStringLiteral("p%1").arg(n); };
    const auto productWith = [&](const QString &id) {
        JsonObject p;
        p.insert(QStringLiteral("id"), id);
        p.insert(QStringLiteral("name"), QStringLiteral("n%1").arg(pick(1000)));
        p.insert(QStringLiteral("stock"), pick(2) ? JsonValue(pick(50)) : JsonValue(2.5 * pick(9)));
        return p;
    };
    const auto idsOf = [](const JsonArray &list) {
        QSet<QString> ids;
        for (const JsonValue &element : list)
            ids.insert(element.toMap().value(QStringLiteral("id")).toString());
        return ids;
    };
    int version = 0;
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        const QString id = idAt(pick(14));
        switch (pick(5)) {
        case 0: {
            QList<JsonObject> changed;
            for (int n = pick(6); n > 0; --n)
                changed.append(productWith(idAt(pick(14))));
            const QStringList deleted{idAt(pick(14))};
            const DeltaCursor from{QStringLiteral("c"), QStringLiteral("t%1").arg(version)};
            const DeltaCursor to{QStringLiteral("c"), QStringLiteral("t%1").arg(++version)};
            ASSERT_TRUE(await(file.db.applyProductDelta(kStore, changed, deleted, from, to)));
            whole = product_list::mergeDelta(whole, changed, deleted);
            break;
        }
        case 1: {
            const JsonObject product = productWith(id);
            await(file.db.patchProductCache(kStore, product));
            const auto first = std::find_if(whole.begin(), whole.end(), [&](const JsonValue &e) {
                return e.toMap().value(QStringLiteral("id")) == JsonValue(id);
            });
            if (first != whole.end())
                *first = product;
            else
                whole.append(product);
            break;
        }
        case 2: {
            await(file.db.removeFromProductCache(kStore, id));
            JsonArray kept;
            for (const JsonValue &element : std::as_const(whole)) {
                if (element.toMap().value(QStringLiteral("id")) != JsonValue(id))
                    kept.append(element);
            }
            whole = kept;
            break;
        }
        case 3: {
            JsonObject fields{{QStringLiteral("price"), pick(100)}};
            // Now and then a product takes an id that no other has.
            const QString renamed = QStringLiteral("r%1").arg(step);
            if (pick(8) == 0 && !idsOf(whole).contains(renamed))
                fields.insert(QStringLiteral("id"), renamed);
            await(file.db.patchProductFields(kStore, {{id, fields}}));
            for (QCborValueRef element : whole) {
                if (element.toMap().value(QStringLiteral("id")) == JsonValue(id)) {
                    JsonObject edited = element.toMap();
                    product_list::setFields(edited, fields);
                    element = edited;
                }
            }
            break;
        }
        default: {
            const double change = pick(2) ? -1.5 : 4;
            await(file.db.patchProductStock(kStore, {{id, change}}));
            for (QCborValueRef element : whole) {
                if (element.toMap().value(QStringLiteral("id")) == JsonValue(id)) {
                    JsonObject edited = element.toMap();
                    product_list::addStock(edited, change);
                    element = edited;
                }
            }
            break;
        }
        }
        ASSERT_EQ(payload(), QString::fromUtf8(toJsonBytes(whole)));
    }
}

TEST(ListCache, SavesAndLoadsOnlyArrays)
{
    TempDatabase file;
    const JsonArray list{QStringLiteral("a"), 2};
    await(file.db.saveList(kStore, QStringLiteral("expense_categories"), list));
    EXPECT_EQ(await(file.db.loadList(kStore, QStringLiteral("expense_categories"))), list);
    EXPECT_FALSE(await(file.db.loadList(kStore, QStringLiteral("purchase_vendors"))));
    EXPECT_FALSE(
        await(file.db.loadList(QStringLiteral("s2"), QStringLiteral("expense_categories"))));

    file.raw(QStringLiteral("UPDATE list_cache SET payload_json = '{\"a\":1}'"));
    EXPECT_FALSE(await(file.db.loadList(kStore, QStringLiteral("expense_categories"))));
}
