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

JsonObject randomProduct(QRandomGenerator &random, int id)
{
    JsonObject product = Product().toJson();
    product.insert(QStringLiteral("id"), QStringLiteral("p%1").arg(id));
    product.insert(QStringLiteral("name"), QString::fromUtf8(kWords[random.bounded(8)]) + u' ' +
                                               QString::fromUtf8(kWords[random.bounded(8)]));
    product.insert(QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(random.bounded(40)));
    if (random.bounded(3) != 0)
        product.insert(QStringLiteral("barcode"), QStringLiteral("20%1").arg(random.bounded(60)));
    if (random.bounded(2) != 0)
        product.insert(QStringLiteral("category"),
                       QString::fromUtf8(kWords[random.bounded(8)]).toUpper());
    product.insert(QStringLiteral("sellingPrice"), 1.5 + random.bounded(9));
    if (random.bounded(4) == 0)
        product.insert(QStringLiteral("promoPrice"), 1.0);
    product.insert(QStringLiteral("stock"), qint64(random.bounded(-2, 12)));
    product.insert(QStringLiteral("lowStockThreshold"), qint64(random.bounded(0, 5)));
    product.insert(QStringLiteral("isLooseGood"), random.bounded(5) == 0);
    return product;
}

QString dump(const Product &product)
{
    return QString::fromUtf8(toJsonBytes(product.toJson()));
}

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

QStringList dump(const QList<SmartSuggestion> &suggestions)
{
    QStringList texts;
    for (const SmartSuggestion &s : suggestions)
        texts.append(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(s.id, s.name, s.barcode.value_or(QString()), QString::number(s.stock),
                              s.category.value_or(QString())));
    return texts;
}

QStringList dump(const CatalogPage &page)
{
    return dump(page.items) << QStringLiteral("%1 %2 %3 %4 %5")
                                   .arg(page.total)
                                   .arg(page.totalPages)
                                   .arg(page.meta.totalCount)
                                   .arg(page.meta.lowStockCount)
                                   .arg(page.meta.outOfStockCount);
}

// Every question the screens ask, answered by both pools alike.
void expectSameAnswers(const CatalogPool &patched, const CatalogPool &fresh)
{
    ASSERT_EQ(dump(patched.products()), dump(fresh.products()));
    const char *const texts[] = {"",      " ",  "r",   "ri",   "RIC",  "rice tea", "ea",
                                 "sku-1", "20", "205", "salt", "none", "SUGAR",    "x"};
    for (const char *spelled : texts) {
        SCOPED_TRACE(spelled);
        const QString text = QString::fromUtf8(spelled);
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
    for (int id = 0; id < 140; ++id) {
        const QString key = QStringLiteral("p%1").arg(id);
        EXPECT_EQ(dump(patched.byId(key)), dump(fresh.byId(key)));
        EXPECT_EQ(patched.positionOf(key), fresh.positionOf(key));
    }
    for (int code = 0; code < 62; ++code) {
        const QString barcode = QStringLiteral(" 20%1 ").arg(code);
        EXPECT_EQ(dump(patched.byBarcode(barcode)), dump(fresh.byBarcode(barcode)));
    }
}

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
    ASSERT_EQ(held->size(), products.size());
    const int loads = pools.loadsStarted();

    const auto p = [&products](int index) { return products.at(index); };
    const auto id = [](int index) { return QStringLiteral("p%1").arg(index); };
    const std::pair<const char *, std::function<QFuture<void>()>> writes[] = {
        {"a sale",
         [&] {
             return file.db.patchProductStock(kStore, {{id(1), -3}, {id(3), -1}});
         }},
        {"stock back above zero",
         [&] {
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
             file.db.patchProductCache(kStore, randomProduct(random, 132));
             file.db.patchProductFields(kStore, {{id(12), field("name", QStringLiteral("Zed"))}});
             return file.db.patchProductStock(kStore, {{id(11), -1}, {id(132), 5}});
         }},
        {"a removal", [&] { return file.db.removeFromProductCache(kStore, id(9)); }},
        {"a removal of a twin", [&] { return file.db.removeFromProductCache(kStore, id(8)); }},
        {"an unreadable product",
         [&] {
             return file.db.patchProductCache(kStore, with(p(10), "stock", QStringLiteral("lots")));
         }},
        {"it reads again",
         [&] { return file.db.patchProductCache(kStore, with(p(10), "stock", 4)); }},
        {"a delta page",
         [&]() -> QFuture<void> {
             QList<JsonObject> changed;
             for (int i = 20; i < 45; i += 3)
                 changed.append(randomProduct(random, i));
             changed.append(randomProduct(random, 131));
             changed.append(with(p(50), "stock", 0));
             changed.append(with(p(3), "name", QStringLiteral("Twin again")));
             const DeltaCursor to{QStringLiteral("c2"), QStringLiteral("t2")};
             return file.db
                 .applyProductDelta(kStore, changed, {id(60), id(61), id(131), id(998)}, cursor, to)
                 .then([](bool) {});
         }},
    };
    for (const auto &[name, write] : writes) {
        SCOPED_TRACE(name);
        await(write());
        const CatalogPoolPtr current = await(pools.pool(kStore));
        // Changed in place, or rebuilt from memory: never read from the database again.
        EXPECT_EQ(pools.loadsStarted(), loads);
        const std::optional<QList<StoredProduct>> stored =
            await(file.db.loadStoredProducts(kStore));
        DecodedProducts decoded = decodeProducts(stored.value());
        const CatalogPool fresh(std::move(decoded.products), decoded.seqs);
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
    const QFuture<void> sale = file.db.patchProductStock(kStore, {{QStringLiteral("p1"), -1.5}});
    const CatalogPoolPtr after = await(pools.pool(kStore));
    EXPECT_EQ(after, held);
    EXPECT_EQ(after->byId(QStringLiteral("p1"))->stock, 2.5);
    EXPECT_EQ(pools.loadsStarted(), 1);
    EXPECT_TRUE(sale.isFinished());
}
