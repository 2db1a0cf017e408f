/*
 * Checks that a catalogue pool brought up to date by changes answers like a pool built anew from
 * the same stored rows. Two tests write through the database and ask CatalogPools for the current
 * pool, counting its loads; the others drive CatalogPool::withChanges through ChangedPool, which
 * keeps the stored rows beside the pool. expectSameAnswers puts one set of questions to the
 * patched and the fresh pool. Products come from generators with fixed seeds, so a failure can be
 * repeated, and a draw added early changes the products after it.
 */
#include "core/offline/catalog_pools.h"

#include "support/await.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QString kStore = QStringLiteral("s1");

// Few words, so that names tie, grams are shared and searches match many products.
const char *const kWords[] = {"rice", "Rice", "tea", "salt", "oil", "sugar", "ri", "ea"};

// Starts from a default product, so that fields not drawn here still have values. The bound of 8
// is the length of kWords: a word added there is not drawn until the bound grows, and with one
// removed the draw could read past the end.
JsonObject randomProduct(QRandomGenerator &random, int id)
{
    JsonObject product = Product().toJson();
    product.insert(QStringLiteral("id"), QStringLiteral("p%1").arg(id));
    product.insert(QStringLiteral("name"), QString::fromUtf8(kWords[random.bounded(8)]) + u' ' +
                                               QString::fromUtf8(kWords[random.bounded(8)]));
    product.insert(QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(random.bounded(40)));
    // About two products in three get a barcode. The codes run from 200 to 2059, sixty in all, so
    // that in lists of hundreds some products share one.
    if (random.bounded(3) != 0)
        product.insert(QStringLiteral("barcode"), QStringLiteral("20%1").arg(random.bounded(60)));
    if (random.bounded(2) != 0)
        product.insert(QStringLiteral("category"),
                       QString::fromUtf8(kWords[random.bounded(8)]).toUpper());
    product.insert(QStringLiteral("sellingPrice"), 1.5 + random.bounded(9));
    if (random.bounded(4) == 0)
        product.insert(QStringLiteral("promoPrice"), 1.0);
    // The upper bounds are exclusive: stock runs from -2 to 11 and the threshold from 0 to 4, so
    // products below zero, at zero, low and well stocked can all turn up.
    product.insert(QStringLiteral("stock"), qint64(random.bounded(-2, 12)));
    product.insert(QStringLiteral("lowStockThreshold"), qint64(random.bounded(0, 5)));
    product.insert(QStringLiteral("isLooseGood"), random.bounded(5) == 0);
    return product;
}

QString dump(const Product &product)
{
    return QString::fromUtf8(toJsonBytes(product.toJson()));
}

// The text of a product begins with a brace, so "none" cannot be taken for one.
QString dump(const std::optional<Product> &product)
{
    return product ? dump(*product) : QStringLiteral("none");
}

QStringList dump(const QList<Product> &products)
{
    QStringList texts;
    for (const Product &product : products)
        texts.append(dump(product));
    return texts;
}

QStringList dump(const PoolBlocks &products)
{
    QStringList texts;
    for (qsizetype i = 0; i < products.size(); ++i)
        texts.append(dump(products.at(i)));
    return texts;
}

QStringList dump(const QList<SmartSuggestion> &suggestions)
{
    QStringList texts;
    // One arg call fills the five places together, so a percent sign with a digit inside a name
    // would not be taken for a place still to fill.
    for (const SmartSuggestion &s : suggestions)
        texts.append(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(s.id, s.name, s.barcode.value_or(QString()), QString::number(s.stock),
                              s.category.value_or(QString())));
    return texts;
}

QStringList dump(const CatalogPage &page)
{
    // The counts go in as one last line after the products, so a page with the right items but a
    // wrong total still differs.
    return dump(page.items) << QStringLiteral("%1 %2 %3 %4 %5")
                                   .arg(page.total)
                                   .arg(page.totalPages)
                                   .arg(page.meta.totalCount)
                                   .arg(page.meta.lowStockCount)
                                   .arg(page.meta.outOfStockCount);
}

// Every question the screens ask, answered by both pools alike; ids up to `ids` are looked up.
void expectSameAnswers(const CatalogPool &patched, const CatalogPool &fresh, int ids = 140)
{
    // The order is compared first, since the positions below mean places in it. A failed ASSERT
    // leaves only this helper; the test that called it goes on.
    ASSERT_EQ(dump(patched.products()), dump(fresh.products()));
    // The texts vary in how much they give to search by: nothing, a blank, one, two, three and
    // more characters, a space in the middle, other letter cases, and parts of a sku or a barcode.
    const char *const texts[] = {"",      " ",    "r",    "ri",   "RIC",  "rice tea", "ea",
                                 "sku-1", "20",   "205",  "salt", "none", "ce t",     "SUGAR",
                                 "x",     "2051", "ugar", "E",    "2",    "-",        "o"};
    EXPECT_EQ(patched.looseCount(), fresh.looseCount());
    for (const char *spelled : texts) {
        SCOPED_TRACE(spelled);
        const QString text = QString::fromUtf8(spelled);
        for (const bool looseOnly : {false, true}) {
            const QList<qsizetype> all = fresh.matchingPositions(text, looseOnly);
            EXPECT_EQ(patched.matchingPositions(text, looseOnly), all);
            for (const qsizetype count : {1, 7, 100}) {
                const CatalogPool::FirstPage first = patched.firstMatches(text, looseOnly, count);
                const CatalogPool::FirstPage built = fresh.firstMatches(text, looseOnly, count);
                EXPECT_EQ(first.positions, built.positions);
                EXPECT_EQ(first.complete, built.complete);
                // A first page has to be the start of the full list of matches. Comparing the two
                // pools alone would let both give the same wrong selection.
                EXPECT_EQ(first.positions, all.first(first.positions.size()));
            }
        }
        EXPECT_EQ(dump(patched.search(text, 9)), dump(fresh.search(text, 9)));
        EXPECT_EQ(dump(patched.searchSmartSuggestions(text)),
                  dump(fresh.searchSmartSuggestions(text)));
        EXPECT_EQ(dump(patched.rankSmartSuggestions(text)), dump(fresh.rankSmartSuggestions(text)));
        for (const StockStatusFilter status : {StockStatusFilter::all, StockStatusFilter::low,
                                               StockStatusFilter::out, StockStatusFilter::alerts}) {
            for (const CatalogQuery &query :
                 {CatalogQuery{.search = text, .stockStatus = status},
                  CatalogQuery{.search = text, .stockStatus = status, .isLooseGood = true},
                  CatalogQuery{.search = text, .stockStatus = status, .hasPromo = true, .limit = 4},
                  CatalogQuery{.search = text, .stockStatus = status, .page = 3, .limit = 7}}) {
                EXPECT_EQ(dump(patched.query(query)), dump(fresh.query(query)));
            }
        }
    }
    // The default of 140 goes past the highest id that the first test stores, p132, so unknown ids
    // are compared as well. With 0 this loop is left out.
    for (int id = 0; id < ids; ++id) {
        const QString key = QStringLiteral("p%1").arg(id);
        EXPECT_EQ(dump(patched.byId(key)), dump(fresh.byId(key)));
        EXPECT_EQ(patched.positionOf(key), fresh.positionOf(key));
    }
    // The codes 2060 and 2061 lie past the last one drawn, 2059, so misses are compared too. The
    // spaces around a code have to be treated alike by both pools.
    for (int code = 0; code < 62; ++code) {
        const QString barcode = QStringLiteral(" 20%1 ").arg(code);
        EXPECT_EQ(dump(patched.byBarcode(barcode)), dump(fresh.byBarcode(barcode)));
    }
}

// A stored list and the pool that follows it by changes only.
class ChangedPool
{
public:
    explicit ChangedPool(const QList<Product> &products)
    {
        // Stored places are doubled, 0, 2, 4 and so on, which leaves the odd ones for arrivals
        // between stored products: 3 falls between the second and the third.
        for (qsizetype seq = 0; seq < products.size(); ++seq)
            _stored.insert(seq * 2, products.at(seq));
        _pool = std::make_unique<CatalogPool>(products, _stored.keys());
    }

    // Carries out the changes on the map in their order, so that the last one for a place wins,
    // and then hands the same list to the pool. Each pool is made from the one before it, so a
    // slip in one step can still show in later ones.
    void change(const QList<PoolChange> &changes)
    {
        for (const PoolChange &change : changes) {
            if (change.product)
                _stored.insert(change.seq, *change.product);
            else
                _stored.remove(change.seq);
        }
        // The new pool is finished before the assignment drops the old one that it is made from.
        _pool = std::make_unique<CatalogPool>(_pool->withChanges(changes));
    }

    const CatalogPool &pool() const { return *_pool; }
    // QMap keeps its keys sorted and gives the values in the order of the keys, so products and
    // stored places match by index.
    CatalogPool fresh() const { return CatalogPool(_stored.values(), _stored.keys()); }
    const QMap<qint64, Product> &stored() const { return _stored; }

private:
    QMap<qint64, Product> _stored;
    std::unique_ptr<CatalogPool> _pool;
};

Product named(Product product, const QString &name)
{
    product.name = name;
    return product;
}

// Takes the product by value, so the original in the caller's list stays as it was.
JsonObject with(JsonObject product, const char *key, const JsonValue &value)
{
    product.insert(QString::fromUtf8(key), value);
    return product;
}

JsonObject field(const char *key, const JsonValue &value)
{
    return with({}, key, value);
}

} // namespace

// After each kind of write the held pool, changed without reading the catalogue again, answers
// every question exactly as a pool built afresh from the stored rows.
TEST(CatalogPoolPatch, APatchedPoolAnswersLikeAFreshOne)
{
    TempDatabase file;
    CatalogPools pools(file.db);
    QRandomGenerator random(7);
    QList<JsonObject> products;
    for (int id = 0; id < 120; ++id)
        products.append(randomProduct(random, id));
    // Ids stored twice: the first stored answers by id.
    products.append(with(products.at(3), "name", QStringLiteral("Twin")));
    products.append(with(products.at(8), "stock", 99));
    const DeltaCursor cursor{QStringLiteral("c1"), QStringLiteral("t1")};
    await(file.db.saveProductCache(kStore, products, cursor.id, cursor.updatedAt));
    const CatalogPoolPtr held = await(pools.pool(kStore));
    // 120 products and two twins: the pool keeps 122 entries and does not merge equal ids.
    ASSERT_EQ(held->size(), products.size());
    // Taken once the first pool is there, so that every write below can be held to this same
    // number.
    const int loads = pools.loadsStarted();

    // Gives a product as it was first saved, without the writes made since. Up to 119 the index is
    // also the number in the id; the two entries after that are the twins.
    const auto p = [&products](int index) { return products.at(index); };
    const auto id = [](int index) { return QStringLiteral("p%1").arg(index); };
    // The writes run in this order on one database, each on what the earlier ones left, so moving
    // or removing one changes what the later ones meet. Products drawn inside a lambda are drawn
    // when the write runs, not when this table is built.
    const std::pair<const char *, std::function<QFuture<void>()>> writes[] = {
        {"a sale",
         [&] {
             return file.db.patchProductStock(kStore, {{id(1), -3}, {id(3), -1}});
         }},
        {"stock back above zero",
         [&] {
             // No product has the id p999; the change for it must not disturb the one for p2 in
             // the same call.
             return file.db.patchProductStock(kStore, {{id(2), 2.5}, {id(999), 1}});
         }},
        {"a price",
         [&] {
             return file.db.patchProductFields(kStore, {{id(4), field("sellingPrice", 9.25)}});
         }},
        {"a new name",
         [&] {
             return file.db.patchProductFields(
                 kStore, {{id(5), field("name", QStringLiteral("Aaa first"))}});
         }},
        {"a new barcode",
         [&] {
             return file.db.patchProductFields(kStore,
                                               {{id(6), field("barcode", QStringLiteral("2055"))}});
         }},
        {"an upsert in place",
         [&] {
             return file.db.patchProductCache(kStore, with(p(7), "brand", QStringLiteral("X")));
         }},
        {"an upsert of a new product",
         [&] { return file.db.patchProductCache(kStore, randomProduct(random, 130)); }},
        {"a new product, then a sale during the rebuild",
         [&] {
             // The futures of these two writes are dropped and only the last one is awaited, so
             // later changes can come in while the pool is still taking up the new product. The
             // sale reaches p132 only if the writes are carried out in the order given.
             file.db.patchProductCache(kStore, randomProduct(random, 132));
             file.db.patchProductFields(kStore, {{id(12), field("name", QStringLiteral("Zed"))}});
             return file.db.patchProductStock(kStore, {{id(11), -1}, {id(132), 5}});
         }},
        {"a removal", [&] { return file.db.removeFromProductCache(kStore, id(9)); }},
        {"a removal of a twin", [&] { return file.db.removeFromProductCache(kStore, id(8)); }},
        {"an unreadable product",
         [&] {
             // Stock has to read as a number and "lots" does not. The held pool must still answer
             // like one decoded from the stored rows, and the next write gives p10 a stock of 4.
             return file.db.patchProductCache(kStore, with(p(10), "stock", QStringLiteral("lots")));
         }},
        {"it reads again",
         [&] { return file.db.patchProductCache(kStore, with(p(10), "stock", 4)); }},
        {"a delta page",
         [&]() -> QFuture<void> {
             QList<JsonObject> changed;
             // Nine stored products, p20 to p44 in steps of three, are replaced. In the same page
             // p131 is both changed and deleted, p998 is deleted without having been stored, and
             // p3 is an id stored twice.
             for (int i = 20; i < 45; i += 3)
                 changed.append(randomProduct(random, i));
             changed.append(randomProduct(random, 131));
             changed.append(with(p(50), "stock", 0));
             changed.append(with(p(3), "name", QStringLiteral("Twin again")));
             const DeltaCursor to{QStringLiteral("c2"), QStringLiteral("t2")};
             // The page starts from the cursor saved with the catalogue. The table holds futures
             // without a value, hence the last step, which drops the bool.
             return file.db
                 .applyProductDelta(kStore, changed, {id(60), id(61), id(131), id(998)}, cursor, to)
                 .then([](bool) {});
         }},
    };
    for (const auto &[name, write] : writes) {
        SCOPED_TRACE(name);
        // Each write is finished before the pool is asked for; a question during a write has a
        // test of its own.
        await(write());
        const CatalogPoolPtr current = await(pools.pool(kStore));
        // Changed in place, or rebuilt from memory: never read from the database again.
        EXPECT_EQ(pools.loadsStarted(), loads);
        // Read through the database and not through pools, so that this read does not count among
        // the loads checked in the next round.
        const std::optional<QList<StoredProduct>> stored =
            await(file.db.loadStoredProducts(kStore));
        DecodedProducts decoded = decodeProducts(stored.value());
        const CatalogPool fresh(std::move(decoded.products), decoded.seqs);
        // Guards the comparison: two pools that had both lost most of their products would agree
        // as well.
        EXPECT_GT(fresh.size(), 100);
        expectSameAnswers(*current, fresh);
    }
}

// A pool asked for while a write runs waits for it and is patched, not read again.
TEST(CatalogPoolPatch, AQuestionDuringAWriteWaitsForThePatch)
{
    TempDatabase file;
    CatalogPools pools(file.db);
    QRandomGenerator random(3);
    const JsonObject product = with(randomProduct(random, 1), "stock", 4);
    await(file.db.saveProductCache(kStore, {product}, std::nullopt, std::nullopt));
    const CatalogPoolPtr held = await(pools.pool(kStore));
    // Not awaited, so that the pool is asked for while the sale may still be running. Stock goes
    // from 4 to 2.5, which tells the patched pool from the held one.
    const QFuture<void> sale = file.db.patchProductStock(kStore, {{QStringLiteral("p1"), -1.5}});
    const CatalogPoolPtr after = await(pools.pool(kStore));
    EXPECT_EQ(after->byId(QStringLiteral("p1"))->stock, 2.5);
    EXPECT_EQ(held->byId(QStringLiteral("p1"))->stock, 4) << "a pool once shared never changes";
    // The one load is that of the first question.
    EXPECT_EQ(pools.loadsStarted(), 1);
    EXPECT_TRUE(sale.isFinished());
}

// Pools of many blocks changed again and again, past the room left between neighbours in the
// order: each answers like one built afresh, and the pool it came from stays as it was.
TEST(CatalogPoolPatch, ChangesAcrossBlocksAnswerLikeAFreshPool)
{
    QRandomGenerator random(11);
    QList<Product> products;
    for (int id = 0; id < 700; ++id)
        products.append(Product::fromJson(randomProduct(random, id)));
    ChangedPool changed(products);
    // A place emptied by an earlier step gives a default product, since QMap::value does not fail;
    // a change made there then stores that product as a new entry.
    const auto at = [&changed](qint64 seq) { return changed.stored().value(seq); };
    // Raised by two before each use, so arrivals take the odd places from 3 on and do not replace
    // a product of the first list, whose places are even.
    qint64 nextSeq = 1;
    const auto newProducts = [&](int count, const QString &name) {
        QList<PoolChange> changes;
        for (int i = 0; i < count; ++i) {
            // The number is read here before the next line raises it: the first arrival has id
            // p2001 and place 3, well clear of p0 to p699.
            Product product = Product::fromJson(randomProduct(random, 2000 + int(nextSeq)));
            changes.append({nextSeq += 2, name.isEmpty() ? product : named(product, name)});
        }
        return changes;
    };
    const std::pair<const char *, std::function<QList<PoolChange>()>> steps[] = {
        {"stock in many blocks",
         [&] {
             QList<PoolChange> changes;
             // Places are doubled, so 94 is a step of 47 products: fifteen changes, from place 0
             // to place 1316.
             for (qint64 seq = 0; seq < 1400; seq += 94)
                 changes.append({seq, at(seq).withStock(-1)});
             return changes;
         }},
        {"three hundred arrivals in one place",
         [&] { return newProducts(300, QStringLiteral("oil oil")); }},
        {"a run of removals that empties blocks",
         [&] {
             // A quarter of the names start so: a run of some three hundred in the order.
             QList<PoolChange> changes;
             // This only collects the changes. The map is altered after the lambda has returned,
             // so the iterators stay valid throughout the loop.
             for (auto it = changed.stored().cbegin(); it != changed.stored().cend(); ++it) {
                 if (it->name.startsWith(u'r'))
                     changes.append({it.key(), std::nullopt});
             }
             return changes;
         }},
        {"renames, a removed twin and a stored place changed twice",
         [&] {
             // Place 16 is renamed and then removed in one list, so it has to end up gone: the
             // later change for a place decides.
             return QList<PoolChange>{{10, named(at(10), QStringLiteral("aaa"))},
                                      {12, named(at(12), QStringLiteral("zzz"))},
                                      {14, std::nullopt},
                                      {16, named(at(16), QStringLiteral("tea"))},
                                      {16, std::nullopt},
                                      {1000, named(at(1000), QStringLiteral("sugar rice"))}};
         }},
        {"twins of kept ids and barcodes arriving before them",
         [&] {
             // Negative places come before all the others. As the first stored entry answers for
             // an id held twice, a lookup has to move to the arrival and away from the entry that
             // answered until now.
             Product twin = at(20);
             twin.name = QStringLiteral("Twin");
             return QList<PoolChange>{{-1, twin}, {-3, at(22)}};
         }},
        {"everything gone",
         [&] {
             QList<PoolChange> changes;
             for (auto it = changed.stored().cbegin(); it != changed.stored().cend(); ++it)
                 changes.append({it.key(), std::nullopt});
             return changes;
         }},
        {"a catalogue again", [&] { return newProducts(400, {}); }},
    };
    for (const auto &[name, changes] : steps) {
        SCOPED_TRACE(name);
        // An empty list of changes gives a second pool to hold on to, because change replaces the
        // one inside. Its products are dumped before and after the step, since a patch must not
        // write into anything that an earlier pool still uses.
        const CatalogPool before = changed.pool().withChanges({});
        const QStringList beforeProducts = dump(before.products());
        changed.change(changes());
        expectSameAnswers(changed.pool(), changed.fresh(), 1500);
        EXPECT_EQ(dump(before.products()), beforeProducts);
    }
    // Each arrival lands right after the one before it, halving the room left there each time,
    // until the entries around it are numbered again; those far from it keep their numbers, as a
    // pool built afresh would not.
    const quint32 farKey = changed.pool().products().entry(0).key;
    QString name = QStringLiteral("m");
    // Each name is the one before it with a letter more and so sorts right behind it. Forty
    // halvings are more than the 32 bits of a key allow, so numbering again is bound to happen on
    // the way.
    for (int i = 0; i < 40; ++i) {
        name += u'a';
        changed.change(newProducts(1, name));
        ASSERT_EQ(dump(changed.pool().search(name, 50)), dump(changed.fresh().search(name, 50)));
        ASSERT_EQ(changed.pool().products().entry(0).key, farKey);
    }
    expectSameAnswers(changed.pool(), changed.fresh(), 0);
}

// Products leave the first page of a character that few products hold, whose next holder is far
// down the stored list: the page is filled again from there, as a fresh build has it.
TEST(CatalogPoolPatch, APageLeftShortIsFilledFromFarDownTheList)
{
    QRandomGenerator random(5);
    QList<Product> products;
    // Ids 0 to 100 and 1400 to 1499 get a name with a z, a letter that none of the other names
    // has: 101 holders at the start, then 1299 products without it, then a hundred more.
    for (int id = 0; id < 1500; ++id) {
        const Product product = Product::fromJson(randomProduct(random, id));
        const bool holds = id <= 100 || id >= 1400;
        products.append(holds ? named(product, QStringLiteral("zest %1").arg(id)) : product);
    }
    ChangedPool changed(products);
    // Place 0 is p0 and place 4 is p2. Without them 99 holders are left at the start, one short of
    // a page of 100.
    changed.change(
        {{0, std::nullopt}, {4, named(changed.stored().value(4), QStringLiteral("rice"))}});
    const CatalogPool fresh = changed.fresh();
    // Of the names, 101 begin with "zest 14", number 14 and 1400 to 1499, which is one more than a
    // page of 100 can take.
    for (const char *text : {"z", "zest 14", "zest 1"}) {
        SCOPED_TRACE(text);
        for (const bool looseOnly : {false, true}) {
            const CatalogPool::FirstPage first =
                changed.pool().firstMatches(QString::fromUtf8(text), looseOnly, 100);
            const CatalogPool::FirstPage built =
                fresh.firstMatches(QString::fromUtf8(text), looseOnly, 100);
            EXPECT_EQ(first.positions, built.positions);
            EXPECT_EQ(first.complete, built.complete);
        }
    }
    const QList<qsizetype> page =
        changed.pool().firstMatches(QStringLiteral("z"), false, 100).positions;
    ASSERT_EQ(page.size(), 100);
    // The hundredth entry has to be the first holder beyond the long gap.
    EXPECT_EQ(changed.pool().products().at(page.last()).name, QStringLiteral("zest 1400"));
}

// Random rounds of every kind of change, many of them landing in one crowded stretch of the order:
// after each round the changed pool answers like one built afresh from the same stored rows.
TEST(CatalogPoolPatch, RandomChangesAnswerLikeAFreshPool)
{
    QRandomGenerator random(45);
    QList<Product> products;
    for (int id = 0; id < 300; ++id)
        products.append(Product::fromJson(randomProduct(random, id)));
    ChangedPool changed(products);
    // Products taken out, to be stored again later under their own id.
    QList<Product> removed;
    qint64 nextSeq = 1;
    int nextId = 1000;
    // Draws from the rows as they stood before the round, because its changes are applied together
    // at the end. One round can therefore pick a place twice, say remove it and then change its
    // stock, which stores it again.
    const auto anyStored = [&]() -> std::pair<qint64, Product> {
        const auto it =
            std::next(changed.stored().cbegin(), random.bounded(int(changed.stored().size())));
        return {it.key(), it.value()};
    };
    // Rounds 5, 11, 17, 23 and 29 get the full set of questions. With 30 rounds the last is one of
    // these; with another number the last round would still get them.
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QList<PoolChange> changes;
        // One to twelve draws a round. The check of the size keeps anyStored from drawing out of
        // an empty map.
        for (int n = 1 + random.bounded(12); n > 0 && changed.stored().size() > 10; --n) {
            auto [seq, product] = anyStored();
            // Draws 5 and 6 both go to the default, so new products in the crowded stretch are
            // twice as likely as any other change.
            switch (random.bounded(7)) {
            case 0:
                removed.append(product);
                changes.append({seq, std::nullopt});
                break;
            case 1:
                // About one in four of these loses its barcode; the others get a code that another
                // product may hold already.
                product.barcode =
                    random.bounded(4) == 0
                        ? std::nullopt
                        : std::optional(QStringLiteral("20%1").arg(random.bounded(60)));
                changes.append({seq, product});
                break;
            case 2:
                changes.append({seq, named(product, product.name + u'x')});
                break;
            case 3:
                changes.append({seq, product.withStock(random.bounded(9))});
                break;
            case 4:
                // The product comes back under its old id but at a new stored place. While nothing
                // has been removed yet, the draw passes without a change.
                if (!removed.isEmpty())
                    changes.append(
                        {nextSeq += 2, removed.takeAt(random.bounded(int(removed.size())))});
                break;
            default: {
                // Ties go by stored place: each lands after the ones before it.
                Product crowded = Product::fromJson(randomProduct(random, nextId++));
                changes.append({nextSeq += 2, named(crowded, QStringLiteral("oil tea"))});
                break;
            }
            }
        }
        changed.change(changes);
        // Every question now and then: the order after every round.
        if (round % 6 == 5 || round == kRounds - 1)
            expectSameAnswers(changed.pool(), changed.fresh(), 1200);
        else
            ASSERT_EQ(dump(changed.pool().products()), dump(changed.fresh().products()));
    }
}

// Page after page of new products land in the same places of the order: a run of them after the
// last of their name, and one in each of many names. Each page fits between its neighbours or
// numbers a stretch around them again; the pool follows a fresh build throughout and is never
// built afresh, which would number every entry again.
TEST(CatalogPoolPatch, PagesOfArrivalsInTheSameGapsAnswerLikeAFreshPool)
{
    QRandomGenerator random(45);
    // The id that randomProduct sets is overwritten here, so only the fields other than id and
    // name stay random.
    const auto product = [&random](const QString &id, const QString &name) {
        Product made = named(Product::fromJson(randomProduct(random, 0)), name);
        made.id = id;
        return made;
    };
    // This name sorts before those that begin with n, so nothing arrives ahead of it and entry 0
    // stays this product. Its key then shows whether everything has been numbered again.
    QList<Product> products{product(QStringLiteral("first"), QStringLiteral("aaa"))};
    // The number is padded with spaces to four places, so "n  80" sorts before "n 500" and the
    // order by name is the order by number.
    for (int i = 0; i < 2000; ++i)
        products.append(product(QStringLiteral("p%1").arg(i), QStringLiteral("n%1").arg(i, 4)));
    ChangedPool changed(products);
    const quint32 firstKey = changed.pool().products().entry(0).key;
    // Comparing the ids alone keeps the sixty rounds cheap; the full set of questions follows once
    // at the end.
    const auto ids = [](const PoolBlocks &entries) {
        QStringList all;
        for (qsizetype i = 0; i < entries.size(); ++i)
            all.append(entries.at(i).id);
        return all;
    };
    qint64 nextSeq = 1;
    int nextId = 0;
    for (int page = 0; page < 60; ++page) {
        SCOPED_TRACE(page);
        // Ids grow, so that each arrival comes after those of its name before it.
        QList<PoolChange> changes;
        // The number in the id is padded to six places, since q10 would otherwise sort before q9.
        const auto arrive = [&](int name) {
            changes.append({nextSeq += 2, product(QStringLiteral("q%1").arg(nextId++, 6),
                                                  QStringLiteral("n%1").arg(name, 4))});
        };
        for (int i = 0; i < 25; ++i)
            arrive(500);
        // Every eightieth name, from 0 to 1920, gets one arrival: 25 beside the 25 that went to
        // name 500. After sixty pages name 500 has taken 1500 arrivals in one run, and each of the
        // other 25 names has taken sixty.
        for (int name = 0; name < 2000; name += 80)
            arrive(name);
        changed.change(changes);
        ASSERT_EQ(ids(changed.pool().products()), ids(changed.fresh().products()));
        ASSERT_EQ(changed.pool().products().entry(0).key, firstKey);
    }
    expectSameAnswers(changed.pool(), changed.fresh(), 0);
}
