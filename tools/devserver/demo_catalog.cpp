/*
 * Answers the catalogue's read routes from one shared in-memory catalogue and holds the operations
 * that change or save it. Each read handler locks the catalogue's mutex, picks the products of the
 * store named by the request, and builds its JSON before the lock is released. Stock moves stamp a
 * product through nextStamp(), and the change feed orders products by that stamp, so a device that
 * sends back its last cursor gets what came later. The lookup helpers and moveStock() expect the
 * caller to hold the mutex, while state() and restore() take it themselves.
 */
#include "demo_catalog.h"

#include "demo_catalog_json.h"
#include "demo_product_writes.h"
#include "demo_shop_file.h"

#include "fake_backend/fake_backend.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace corvanta::fake {

namespace {

// A missing key or a value that is not a string reads as empty text, so callers need no check of
// their own.
QString text(const QJsonObject &object, const char *key)
{
    return object[QLatin1String(key)].toString();
}

// Returns copies, sorted by name, so changing one does not touch the catalogue. Names compare by
// character code, which puts "Zucchini" before "apple". The caller holds the mutex.
QList<QJsonObject> productsOfStore(const DemoCatalog &catalog, const QString &storeId)
{
    QList<QJsonObject> found;
    for (const QJsonValue &product : catalog.products) {
        if (text(product.toObject(), "storeId") == storeId)
            found.append(product.toObject());
    }
    std::sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return text(a, "name") < text(b, "name");
    });
    return found;
}

// The search text must already be in lower case, since only the product's side is lowered here; a
// match anywhere inside one of the fields is enough.
bool matchesSearch(const QJsonObject &product, const QString &search)
{
    for (const char *field : {"name", "sku", "barcode"}) {
        if (text(product, field).toLower().contains(search))
            return true;
    }
    return false;
}

// Out of stock is 0 or below, so a negative stock is counted and filtered as out, never lost.
bool keeps(const QJsonObject &product, const QString &stockStatus)
{
    const double stock = product[QLatin1String("stock")].toDouble();
    const double threshold = product[QLatin1String("lowStockThreshold")].toDouble();
    // With a threshold of 5, a stock of 5 is low, 0 is out and 6 is neither; "alerts" takes both
    // low and out. Any other status, the empty one included, keeps every product.
    if (stockStatus == QLatin1String("low"))
        return stock > 0 && stock <= threshold;
    if (stockStatus == QLatin1String("out"))
        return stock <= 0;
    if (stockStatus == QLatin1String("alerts"))
        return stock <= threshold;
    return true;
}

// Filters in two stages: search, loose goods and promotions decide what is counted, then the stock
// status decides what is listed. The counts in "meta" therefore stay the same whichever stock
// status is asked for, while "total" and the pages follow the listed products.
FakeResponse productPage(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString search = request.queryValue("search").value_or(QString()).trimmed().toLower();
    const bool looseGoods = request.queryValue("isLooseGood") == QLatin1String("true");
    const bool promotions = request.queryValue("hasPromo") == QLatin1String("true");
    const QString status = request.queryValue("stockStatus").value_or(QString());
    int total = 0;
    int low = 0;
    int out = 0;
    double stockValue = 0;
    QList<QJsonObject> left;
    QMutexLocker lock(&catalog.mutex);
    for (const QJsonObject &product : productsOfStore(catalog, storeIdOf(request))) {
        if ((!search.isEmpty() && !matchesSearch(product, search)) ||
            (looseGoods && !product[QLatin1String("isLooseGood")].toBool()) ||
            (promotions && product[QLatin1String("promoPrice")].isNull()))
            continue;
        // Counted before the stock filter below; moving these lines after it would make the low
        // and out counts depend on the chosen status.
        ++total;
        low += keeps(product, QStringLiteral("low")) ? 1 : 0;
        out += keeps(product, QStringLiteral("out")) ? 1 : 0;
        stockValue += product[QLatin1String("stock")].toDouble() *
                      product[QLatin1String("sellingPrice")].toDouble();
        if (keeps(product, status))
            left.append(product);
    }
    // Text that is not a number converts to 0 and is raised to 1, so the division below never
    // divides by zero.
    const int limit = std::max(1, request.queryValue("limit").value_or("50").toInt());
    // Rounds up: 101 products at 50 a page give (101 + 49) / 50 = 3 pages. An empty list still has
    // one page, which keeps the clamp's bounds in order.
    const int pages = std::max(1, int((left.size() + limit - 1) / limit));
    // A page past the end answers with the last page, and the answer names the page really served.
    const int page = std::clamp(request.queryValue("page").value_or("1").toInt(), 1, pages);
    QJsonArray data;
    // The cast widens the product before multiplying, so a large page and limit do not overflow an
    // int. Page 3 at 50 starts at index 100.
    for (const QJsonObject &product : left.mid(qsizetype(page - 1) * limit, limit))
        data.append(product);
    return FakeResponse::json(
        jsonBytesOf(QJsonObject{{"data", data},
                                {"total", int(left.size())},
                                {"page", page},
                                {"limit", limit},
                                {"totalPages", pages},
                                {"meta", QJsonObject{{"totalCount", total},
                                                     {"lowStockCount", low},
                                                     {"outOfStockCount", out},
                                                     {"totalStockValue", stockValue}}}}));
}

FakeResponse oneProduct(DemoCatalog &catalog, const RecordedRequest &request)
{
    QMutexLocker lock(&catalog.mutex);
    // The id must belong to the request's store; another store's product is answered as not found.
    const int index = catalog.indexOf(storeIdOf(request), request.pathParams.value("id"));
    return index < 0 ? productNotFound()
                     : FakeResponse::json(jsonBytesOf(catalog.products.at(index)));
}

// Orders by stamp, then by id, so products with equal stamps still have a definite place and none
// is skipped or repeated at a cursor. Stamps compare as text, which follows time as long as they
// share one format.
bool after(const QJsonObject &product, const QString &stamp, const QString &id)
{
    const QString updated = text(product, "updatedAt");
    return updated > stamp || (updated == stamp && text(product, "id") > id);
}

// Every product written after the cursor, oldest write first, and the products deleted since.
FakeResponse changeFeed(DemoCatalog &catalog, const RecordedRequest &request)
{
    QMutexLocker lock(&catalog.mutex);
    const QString storeId = storeIdOf(request);
    QList<QJsonObject> all = productsOfStore(catalog, storeId);
    // Replaces the order by name with the order of the cursor; the last element then supplies the
    // next cursor.
    std::sort(all.begin(), all.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return after(b, text(a, "updatedAt"), text(a, "id"));
    });
    const QString cursorId = request.queryValue("cursorId").value_or(QString());
    QString cursorStamp = request.queryValue("cursorUpdatedAt").value_or(QString());
    // A cursor may come with an id alone; the stamp is then the product's present one. If that
    // product is gone the stamp stays empty, and every product that has a stamp is sent again.
    if (cursorStamp.isEmpty() && !cursorId.isEmpty()) {
        for (const QJsonObject &product : std::as_const(all)) {
            if (text(product, "id") == cursorId)
                cursorStamp = text(product, "updatedAt");
        }
    }
    QJsonArray changed;
    for (const QJsonObject &product : std::as_const(all)) {
        // No cursor id means a first sync: all products are sent, and no deleted ids, since the
        // device has nothing to remove.
        if (cursorId.isEmpty() || after(product, cursorStamp, cursorId))
            changed.append(product);
    }
    QJsonArray deletedIds;
    const QHash<QString, QString> gone = catalog.deleted.value(storeId);
    for (auto it = gone.begin(); it != gone.end(); ++it) {
        if (!cursorId.isEmpty() && it.value() > cursorStamp)
            deletedIds.append(it.key());
    }
    // A store without products has no place in the feed yet: no cursor, not an empty one.
    QJsonValue cursor;
    // The cursor is taken from all products, not just the changed ones, so it is present even when
    // nothing changed. Deletions do not move it: an id deleted after the last product's stamp is
    // sent again until a later product write moves the cursor on.
    if (!all.isEmpty())
        cursor = QJsonObject{{"updatedAt", all.last()[QLatin1String("updatedAt")]},
                             {"id", all.last()[QLatin1String("id")]}};
    return FakeResponse::json(jsonBytesOf(QJsonObject{
        {"changed", changed}, {"deletedIds", deletedIds}, {"cursor", cursor}, {"hasMore", false}}));
}

FakeResponse byBarcode(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString code = request.pathParams.value(QStringLiteral("code"));
    QMutexLocker lock(&catalog.mutex);
    const std::optional<QJsonObject> product = catalog.byBarcode(storeIdOf(request), code);
    if (!product)
        return FakeResponse::error(404, QStringLiteral("PRODUCT_NOT_FOUND"),
                                   QStringLiteral("No product has this barcode."));
    QJsonObject answer = *product;
    // The match may have come from a secondary barcode or differ in case, so the answer carries
    // the code that was asked for instead of the product's own.
    answer.insert(QLatin1String("barcode"), code);
    return FakeResponse::json(jsonBytesOf(answer));
}

// A code of this shop names its product; an unknown one is not found. The demo has no global
// product database to suggest a name from.
FakeResponse lookup(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString code = request.pathParams.value(QStringLiteral("code"));
    QMutexLocker lock(&catalog.mutex);
    const std::optional<QJsonObject> product = catalog.byBarcode(storeIdOf(request), code);
    // An unknown code is a normal answer here, unlike in byBarcode(), which returns a 404 error
    // for it.
    if (!product)
        return FakeResponse::json(jsonBytesOf(QJsonObject{{"found", false}}));
    return FakeResponse::json(jsonBytesOf(
        QJsonObject{{"found", true},
                    {"source", "local_store"},
                    {"data", QJsonObject{{"productId", (*product)[QLatin1String("id")]},
                                         {"name", (*product)[QLatin1String("name")]},
                                         {"brand", (*product)[QLatin1String("brand")]},
                                         {"category", (*product)[QLatin1String("category")]}}}}));
}

FakeResponse barcodeList(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString id = request.pathParams.value(QStringLiteral("id"));
    QMutexLocker lock(&catalog.mutex);
    // Barcode records are keyed by product id alone, so the store has to be checked through the
    // product first. A product without records answers an empty list.
    if (catalog.indexOf(storeIdOf(request), id) < 0)
        return productNotFound();
    return FakeResponse::json(jsonBytesOf(catalog.barcodes.value(id)));
}

// The generated barcodes of the store's products, with the product's name and price.
FakeResponse customBarcodes(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString search = request.queryValue("search").value_or(QString()).trimmed().toLower();
    QList<QJsonObject> rows;
    QMutexLocker lock(&catalog.mutex);
    for (const QJsonObject &product : productsOfStore(catalog, storeIdOf(request))) {
        // One row for each generated barcode, so a product with two of them appears twice. The
        // search keeps a row when either the barcode or the product's name contains it.
        for (const QJsonValue &each : catalog.barcodes.value(text(product, "id"))) {
            const QJsonObject barcode = each.toObject();
            if (!barcode[QLatin1String("isGenerated")].toBool())
                continue;
            if (!search.isEmpty() && !text(barcode, "barcode").toLower().contains(search) &&
                !text(product, "name").toLower().contains(search))
                continue;
            rows.append({{"barcodeId", barcode[QLatin1String("id")]},
                         {"productId", product[QLatin1String("id")]},
                         {"sku", product[QLatin1String("sku")]},
                         {"barcode", barcode[QLatin1String("barcode")]},
                         {"label", barcode[QLatin1String("label")]},
                         {"isPrimary", barcode[QLatin1String("isPrimary")]},
                         {"productName", product[QLatin1String("name")]},
                         {"sellingPrice", product[QLatin1String("sellingPrice")]}});
        }
    }
    // Paged like productPage(), but 20 by default: 41 rows make 3 pages, and asking for page 9
    // gives page 3 with its single row.
    const int limit = std::max(1, request.queryValue("limit").value_or("20").toInt());
    const int pages = std::max(1, int((rows.size() + limit - 1) / limit));
    const int page = std::clamp(request.queryValue("page").value_or("1").toInt(), 1, pages);
    QJsonArray data;
    for (const QJsonObject &row : rows.mid(qsizetype(page - 1) * limit, limit))
        data.append(row);
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"data", data},
                                                      {"total", int(rows.size())},
                                                      {"page", page},
                                                      {"limit", limit},
                                                      {"totalPages", pages}}));
}

// Builds the record for the barcode a product carries itself. Its id is derived from the
// product's, "p1" giving "bc-p1", so the same starting products get the same barcode ids in each
// run.
QJsonObject primaryBarcodeOf(const QJsonObject &product)
{
    return {{"id", QStringLiteral("bc-") + text(product, "id")},
            {"productId", product[QLatin1String("id")]},
            {"storeId", product[QLatin1String("storeId")]},
            {"barcode", product[QLatin1String("barcode")]},
            {"label", QJsonValue()},
            {"isPrimary", true},
            {"isGenerated", product[QLatin1String("isCustomBarcode")]},
            {"createdAt", product[QLatin1String("createdAt")]}};
}

} // namespace

DemoCatalog::DemoCatalog(QJsonArray initial)
    : products(std::move(initial))
{
    // Products without a barcode get no record at all, so the barcode map has no entry for them.
    for (const QJsonValue &each : std::as_const(products)) {
        const QJsonObject product = each.toObject();
        if (!text(product, "barcode").isEmpty())
            barcodes[text(product, "id")].append(primaryBarcodeOf(product));
    }
}

// Searches from the start and needs both ids to match. The index holds only while the mutex is
// held and no product is added or removed.
int DemoCatalog::indexOf(const QString &storeId, const QString &id) const
{
    for (int i = 0; i < products.size(); ++i) {
        const QJsonObject product = products.at(i).toObject();
        if (text(product, "id") == id && text(product, "storeId") == storeId)
            return i;
    }
    return -1;
}

std::optional<QJsonObject> DemoCatalog::byBarcode(const QString &storeId, const QString &code) const
{
    // Products without a barcode read as empty text, so an empty code would otherwise match the
    // first of them.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    for (const QJsonValue &each : products) {
        const QJsonObject product = each.toObject();
        if (text(product, "storeId") != storeId)
            continue;
        // The product's own barcode is tried before its records, and the first product in
        // catalogue order wins.
        if (text(product, "barcode").compare(code, Qt::CaseInsensitive) == 0)
            return product;
        for (const QJsonValue &barcode : barcodes.value(text(product, "id"))) {
            if (text(barcode.toObject(), "barcode").compare(code, Qt::CaseInsensitive) == 0)
                return product;
        }
    }
    return std::nullopt;
}

// A blank code is never in use, because byBarcode() finds nothing for it.
bool DemoCatalog::codeInUse(const QString &storeId, const QString &code) const
{
    return byBarcode(storeId, code).has_value();
}

// Adds the number of writes as milliseconds to the current time, so two calls within the same
// millisecond still differ: the 7th write gets 7 ms and the 8th gets 8 ms. The caller holds the
// mutex, as the counter changes here.
QString DemoCatalog::nextStamp()
{
    ++writes;
    // A clock behind the fixed date is replaced by that date, and the counter alone then moves the
    // stamps forward.
    const QDateTime base =
        std::max(QDateTime::currentDateTimeUtc(),
                 QDateTime::fromString(QStringLiteral("2024-01-15T09:00:00Z"), Qt::ISODate));
    return base.addMSecs(writes).toString(Qt::ISODateWithMs);
}

// Must not be called with the mutex held: it is not recursive, so the thread would wait for
// itself.
QJsonObject DemoCatalog::state()
{
    QMutexLocker lock(&mutex);
    QJsonObject codes;
    for (auto each = barcodes.cbegin(); each != barcodes.cend(); ++each)
        codes.insert(each.key(), each.value());
    QJsonObject gone;
    for (auto store = deleted.cbegin(); store != deleted.cend(); ++store)
        gone.insert(store.key(), objectOf(store.value()));
    return {{"products", products},
            {"barcodes", codes},
            {"deleted", gone},
            {"writes", writes},
            {"generated", generated}};
}

// Replaces everything rather than merging, including the barcodes the constructor derived. A key
// missing from the saved object leaves its part empty, or its counter at 0.
void DemoCatalog::restore(const QJsonObject &saved)
{
    QMutexLocker lock(&mutex);
    products = saved.value(QLatin1String("products")).toArray();
    barcodes.clear();
    const QJsonObject codes = saved.value(QLatin1String("barcodes")).toObject();
    for (auto each = codes.constBegin(); each != codes.constEnd(); ++each)
        barcodes.insert(each.key(), each.value().toArray());
    deleted.clear();
    const QJsonObject gone = saved.value(QLatin1String("deleted")).toObject();
    for (auto store = gone.constBegin(); store != gone.constEnd(); ++store)
        deleted.insert(store.key(), textHashOf(store.value()));
    // Stamps run ahead of the clock by this many milliseconds, 5 seconds after 5000 writes.
    // Starting again from 0 could stamp a new write earlier than saved products, and devices past
    // that point would miss it.
    writes = saved.value(QLatin1String("writes")).toInteger();
    generated = saved.value(QLatin1String("generated")).toInteger();
}

// The caller holds the mutex for the whole call. Stock may fall below zero, which keeps() counts
// as out.
void DemoCatalog::moveStock(const QString &storeId, const QJsonArray &lines, int sign)
{
    for (const QJsonValue &line : lines) {
        const int index = indexOf(storeId, line[QLatin1String("productId")].toString());
        // A line whose product is not in this store is skipped, and the other lines still move.
        if (index < 0)
            continue;
        QJsonObject product = products[index].toObject();
        const double now = product[QLatin1String("stock")].toDouble() +
                           sign * line[QLatin1String("quantity")].toDouble();
        // Rounds to three decimals to drop binary remainders: 0.3 - 0.1 would otherwise be stored
        // as 0.19999999999999998 instead of 0.2.
        product.insert(QLatin1String("stock"), std::round(now * 1000) / 1000);
        // Without a new stamp the change feed would not hand the moved stock to devices that
        // already have a cursor.
        product.insert(QLatin1String("updatedAt"), nextStamp());
        // The object above is a copy, so the change counts only once written back. A second line
        // for the same product then starts from the new stock.
        products[index] = product;
    }
}

// Each handler holds its own shared pointer, which keeps the catalogue alive as long as the
// handler exists.
void installDemoCatalog(FakeBackend &backend, const std::shared_ptr<DemoCatalog> &catalog)
{
    backend.on("GET", "/products", [catalog](const RecordedRequest &request) {
        return productPage(*catalog, request);
    });
    backend.on("GET", "/products/sync",
               [catalog](const RecordedRequest &request) { return changeFeed(*catalog, request); });
    backend.on("GET", "/products/custom-barcodes", [catalog](const RecordedRequest &request) {
        return customBarcodes(*catalog, request);
    });
    backend.on("GET", "/products/lookup/:code",
               [catalog](const RecordedRequest &request) { return lookup(*catalog, request); });
    backend.on("GET", "/products/by-barcode/:code",
               [catalog](const RecordedRequest &request) { return byBarcode(*catalog, request); });
    backend.serveEvents("/products/events");
    installDemoProductWrites(backend, catalog);
    backend.on("GET", "/products/:id/barcodes", [catalog](const RecordedRequest &request) {
        return barcodeList(*catalog, request);
    });
    // Registered last, because its pattern also fits fixed paths such as "/products/sync".
    backend.on("GET", "/products/:id",
               [catalog](const RecordedRequest &request) { return oneProduct(*catalog, request); });
}

} // namespace corvanta::fake
