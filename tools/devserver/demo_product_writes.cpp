/*
 * Applies the changes that clients make to the demo catalogue's products, stock, prices and
 * barcodes. The routes go through one wrapper that locks the catalogue, runs the handler and sends
 * an event after a success, so the handlers themselves assume the lock is held. A product's
 * barcode is kept twice, as a field of the product and as the primary record in its barcode list,
 * and the handlers change both together. Products are JSON values inside an array, so a change is
 * made on a copy that then replaces the old entry and carries a new stamp in `updatedAt`.
 */
#include "demo_product_writes.h"

#include "demo_catalog.h"
#include "demo_catalog_json.h"

#include "fake_backend/fake_backend.h"

#include <QUuid>

#include <cmath>

namespace corvanta::fake {

namespace {

using Handler = std::function<FakeResponse(DemoCatalog &, const RecordedRequest &)>;

// The fields a request body may set. Ids, the store and the time stamps are left out, so a body
// that names them has no effect on them. Stock and barcode are listed for creation; updateProduct
// strips them first.
const char *const kEditable[] = {"name",          "sku",         "barcode",           "category",
                                 "brand",         "costPrice",   "sellingPrice",      "stock",
                                 "unit",          "isLooseGood", "lowStockThreshold", "taxRate",
                                 "isActive",      "imageUrl",    "isCustomBarcode",   "promoPrice",
                                 "promoStartsAt", "promoEndsAt"};

// Keeps quantities to three decimals, so that sums of loose goods don't gather floating point
// noise: 0.1 + 0.2 becomes 0.3 again.
double roundQuantity(double value)
{
    return std::round(value * 1000) / 1000;
}

// The first eight characters of a UUID without braces are plain hex digits, the part before its
// first dash.
QString prefixedId(const char *prefix)
{
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// The record starts as the primary one, which suits a new product; addBarcode clears that flag and
// lets makePrimary decide.
QJsonObject barcodeRecord(const QJsonObject &product, const QString &code, bool generated)
{
    return {{"id", prefixedId("bc-")},
            {"productId", product[QLatin1String("id")]},
            {"storeId", product[QLatin1String("storeId")]},
            {"barcode", code},
            {"label", QJsonValue()},
            {"isPrimary", true},
            {"isGenerated", generated},
            {"createdAt", product[QLatin1String("updatedAt")]}};
}

QString generatedCode(DemoCatalog &catalog)
{
    // The counter is raised before use and padded to nine digits, so a counter of 41 gives
    // "200000000042", twelve digits in all. It is part of the catalogue and needs its lock.
    return QStringLiteral("200%1").arg(++catalog.generated, 9, 10, QLatin1Char('0'));
}

void copyFields(const QJsonObject &from, QJsonObject &to)
{
    // Presence decides, not the value: an explicit null in the body is copied and clears the
    // field, while a missing key leaves the target as it was.
    for (const char *key : kEditable) {
        if (from.contains(QLatin1String(key)))
            to.insert(QLatin1String(key), from[QLatin1String(key)]);
    }
}

FakeResponse validation(const QString &message)
{
    return FakeResponse::error(400, QStringLiteral("VALIDATION"), message);
}

// Builds the product from defaults, lays the body's fields over them and then sets what the server
// decides. The name and the barcode are checked before a code is generated or a stamp is taken, so
// a refused request leaves the catalogue unchanged.
FakeResponse createProduct(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    if (body[QLatin1String("name")].toString().trimmed().isEmpty())
        return validation(QStringLiteral("A name is required."));
    const QString storeId = storeIdOf(request);
    QString code = body[QLatin1String("barcode")].toString().trimmed();
    // An empty barcode asks for a generated one; a code sent with isCustomBarcode set is kept and
    // marked as generated.
    const bool generate = body[QLatin1String("isCustomBarcode")].toBool() || code.isEmpty();
    if (!code.isEmpty() && catalog.codeInUse(storeId, code))
        return FakeResponse::error(409, QStringLiteral("BARCODE_EXISTS"),
                                   QStringLiteral("This barcode is already in use."));
    if (generate && code.isEmpty())
        code = generatedCode(catalog);
    const QString stamp = catalog.nextStamp();
    QJsonObject product{{"id", prefixedId("prod-")},
                        {"storeId", storeId},
                        {"sku", QString()},
                        {"category", QJsonValue()},
                        {"brand", QJsonValue()},
                        {"costPrice", 0},
                        {"sellingPrice", 0},
                        {"promoPrice", QJsonValue()},
                        {"promoStartsAt", QJsonValue()},
                        {"promoEndsAt", QJsonValue()},
                        {"stock", 0},
                        {"lowStockThreshold", 0},
                        {"unit", "pcs"},
                        {"isActive", true},
                        {"createdAt", stamp},
                        {"updatedAt", stamp},
                        {"isLooseGood", false},
                        {"taxRate", QJsonValue()},
                        {"imageUrl", QJsonValue()}};
    copyFields(body, product);
    // These two come after copyFields, because the body may hold an untrimmed or empty barcode
    // that would otherwise overwrite the settled one.
    product.insert(QLatin1String("barcode"), code);
    product.insert(QLatin1String("isCustomBarcode"), generate);
    // Without a sku the id in capitals stands in, so "prod-1a2b3c4d" gives "PROD-1A2B3C4D".
    if (product[QLatin1String("sku")].toString().isEmpty())
        product.insert(QLatin1String("sku"), product[QLatin1String("id")].toString().toUpper());
    // The product and its first barcode record are added together, so its list starts with a
    // primary record that matches the product's own barcode.
    catalog.products.append(product);
    catalog.barcodes[product[QLatin1String("id")].toString()].append(
        barcodeRecord(product, code, generate));
    return FakeResponse::json(jsonBytesOf(product), 201);
}

FakeResponse updateProduct(DemoCatalog &catalog, const RecordedRequest &request)
{
    const int index = catalog.indexOf(storeIdOf(request), request.pathParams.value("id"));
    if (index < 0)
        return productNotFound();
    // Stock changes through the adjustment route and barcodes through their own routes. Taking the
    // barcode from here would leave the barcode list out of step with the product.
    QJsonObject body = bodyObjectOf(request);
    body.remove(QLatin1String("stock"));
    body.remove(QLatin1String("barcode"));
    QJsonObject product = catalog.products.at(index).toObject();
    copyFields(body, product);
    product.insert(QLatin1String("updatedAt"), catalog.nextStamp());
    catalog.products.replace(index, product);
    return FakeResponse::json(jsonBytesOf(product));
}

FakeResponse deleteProduct(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString storeId = storeIdOf(request);
    const QString id = request.pathParams.value("id");
    const int index = catalog.indexOf(storeId, id);
    if (index < 0)
        return productNotFound();
    catalog.products.removeAt(index);
    catalog.barcodes.remove(id);
    // The id stays behind with a stamp under its store, so the deletion remains on record after
    // the product itself is gone.
    catalog.deleted[storeId].insert(id, catalog.nextStamp());
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"success", true}}));
}

FakeResponse adjustStock(DemoCatalog &catalog, const RecordedRequest &request)
{
    const int index = catalog.indexOf(storeIdOf(request), request.pathParams.value("id"));
    if (index < 0)
        return productNotFound();
    const QJsonObject body = bodyObjectOf(request);
    const QString type = body[QLatin1String("type")].toString();
    // The delta has to be a JSON number, so the text "5" is refused, and so is a type other than
    // the two named here.
    if (!body[QLatin1String("delta")].isDouble() ||
        (type != QLatin1String("CORRECTION") && type != QLatin1String("DAMAGE")))
        return validation(QStringLiteral("delta and type are required."));
    QJsonObject product = catalog.products.at(index).toObject();
    // The delta is signed and relative: stock 2.5 with a delta of -0.125 becomes 2.375.
    const double stock = roundQuantity(product[QLatin1String("stock")].toDouble() +
                                       body[QLatin1String("delta")].toDouble());
    product.insert(QLatin1String("stock"), stock);
    product.insert(QLatin1String("updatedAt"), catalog.nextStamp());
    catalog.products.replace(index, product);
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"product", product}}), 201);
}

// A promotion price at or above the selling price is no promotion: it ends, as the backend ends
// it when a selling price is lowered to it.
void endUndercutPromotion(QJsonObject &product)
{
    // With a selling price of 100 a promotion at 90 stays; once the selling price is 90 the
    // promotion and both its dates are set to null. A product without a promotion is left alone.
    const QJsonValue promo = product[QLatin1String("promoPrice")];
    if (promo.isNull() || promo.toDouble() < product[QLatin1String("sellingPrice")].toDouble())
        return;
    for (const char *key : {"promoPrice", "promoStartsAt", "promoEndsAt"})
        product.insert(QLatin1String(key), QJsonValue());
}

FakeResponse bulkPrices(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString storeId = storeIdOf(request);
    // The updates are applied one by one, in order, under a single lock. An unknown id is skipped
    // and does not undo or stop the others, and the answer reports success all the same.
    for (const QJsonValue &each : bodyObjectOf(request)[QLatin1String("updates")].toArray()) {
        const QJsonObject update = each.toObject();
        const int index = catalog.indexOf(storeId, update[QLatin1String("id")].toString());
        if (index < 0)
            continue;
        QJsonObject product = catalog.products.at(index).toObject();
        copyFields(update, product);
        // This must follow copyFields, since it compares the promotion with the new selling price.
        endUndercutPromotion(product);
        product.insert(QLatin1String("updatedAt"), catalog.nextStamp());
        catalog.products.replace(index, product);
    }
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"success", true}}));
}

// Makes the barcode at `primary` the product's primary one, and the product's own barcode.
void makePrimary(DemoCatalog &catalog, int productIndex, QJsonArray &list, int primary)
{
    // `primary` must be a valid index of `list`, which is the catalogue's own list and is changed
    // in place. Setting the flag on all records, not just the new one, leaves exactly one primary.
    for (int i = 0; i < list.size(); ++i) {
        QJsonObject record = list.at(i).toObject();
        record.insert(QLatin1String("isPrimary"), i == primary);
        list.replace(i, record);
    }
    QJsonObject product = catalog.products.at(productIndex).toObject();
    // The product's own barcode is a copy of the primary record's, so it has to move along with
    // the flag.
    product.insert(QLatin1String("barcode"), list.at(primary)[QLatin1String("barcode")]);
    product.insert(QLatin1String("updatedAt"), catalog.nextStamp());
    catalog.products.replace(productIndex, product);
}

FakeResponse addBarcode(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString storeId = storeIdOf(request);
    const int index = catalog.indexOf(storeId, request.pathParams.value("id"));
    if (index < 0)
        return productNotFound();
    const QJsonObject body = bodyObjectOf(request);
    const bool generate = body[QLatin1String("autoGenerate")].toBool();
    // A request to generate wins over a barcode sent in the same body.
    const QString code =
        generate ? generatedCode(catalog) : body[QLatin1String("barcode")].toString().trimmed();
    if (code.isEmpty())
        return validation(QStringLiteral("A barcode is required."));
    if (catalog.codeInUse(storeId, code))
        return FakeResponse::error(409, QStringLiteral("BARCODE_EXISTS"),
                                   QStringLiteral("This barcode is already in use."));
    const QJsonObject product = catalog.products.at(index).toObject();
    const QString productId = product[QLatin1String("id")].toString();
    // The list is created here if the product has none yet, after the checks, so a refused request
    // adds no empty list.
    QJsonArray &list = catalog.barcodes[productId];
    QJsonObject record = barcodeRecord(product, code, generate);
    record.insert(QLatin1String("label"), body[QLatin1String("label")]);
    record.insert(QLatin1String("isPrimary"), false);
    list.append(record);
    // The first barcode of a product becomes primary even when the request does not ask for it, so
    // a list that has records also has a primary one.
    if (body[QLatin1String("isPrimary")].toBool() || list.size() == 1)
        makePrimary(catalog, index, list, int(list.size() - 1));
    return FakeResponse::json(jsonBytesOf(list.last()), 201);
}

// The index of the barcode record in the product's list, or -1.
int barcodeIndex(const QJsonArray &list, const QString &barcodeId)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)[QLatin1String("id")].toString() == barcodeId)
            return i;
    }
    return -1;
}

FakeResponse editBarcode(DemoCatalog &catalog, const RecordedRequest &request)
{
    const QString storeId = storeIdOf(request);
    const int index = catalog.indexOf(storeId, request.pathParams.value("id"));
    QJsonArray &list = catalog.barcodes[request.pathParams.value("id")];
    const int at = barcodeIndex(list, request.pathParams.value("barcodeId"));
    if (index < 0 || at < 0)
        return productNotFound();
    const QJsonObject body = bodyObjectOf(request);
    QJsonObject record = list.at(at).toObject();
    const QString code = body[QLatin1String("barcode")].toString().trimmed();
    // A blank code means no change. The comparison with the record's current code comes first, so
    // that sending the same code again is not taken for a conflict with itself; a difference in
    // case alone keeps the old spelling.
    if (!code.isEmpty() &&
        code.compare(record[QLatin1String("barcode")].toString(), Qt::CaseInsensitive) != 0) {
        if (catalog.codeInUse(storeId, code))
            return FakeResponse::error(409, QStringLiteral("BARCODE_EXISTS"),
                                       QStringLiteral("This barcode is already in use."));
        record.insert(QLatin1String("barcode"), code);
    }
    if (body.contains(QLatin1String("label")))
        record.insert(QLatin1String("label"), body[QLatin1String("label")]);
    list.replace(at, record);
    // A record that is already primary goes through makePrimary again, because its changed code
    // must reach the product too. It also means that sending isPrimary as false does not demote
    // it; another record has to be promoted instead.
    if (body[QLatin1String("isPrimary")].toBool() || record[QLatin1String("isPrimary")].toBool())
        makePrimary(catalog, index, list, at);
    return FakeResponse::json(jsonBytesOf(list.at(at)));
}

FakeResponse removeBarcode(DemoCatalog &catalog, const RecordedRequest &request)
{
    const int index = catalog.indexOf(storeIdOf(request), request.pathParams.value("id"));
    QJsonArray &list = catalog.barcodes[request.pathParams.value("id")];
    const int at = barcodeIndex(list, request.pathParams.value("barcodeId"));
    if (index < 0 || at < 0)
        return productNotFound();
    // The flag is read before the removal, as the record is gone afterwards.
    const bool wasPrimary = list.at(at)[QLatin1String("isPrimary")].toBool();
    list.removeAt(at);
    if (wasPrimary && !list.isEmpty()) {
        // The first record left takes over as primary, so removing the primary of three promotes
        // the oldest remaining entry of the list.
        makePrimary(catalog, index, list, 0);
    } else if (wasPrimary) {
        // The last barcode is gone, so the product's own barcode is cleared to null.
        QJsonObject product = catalog.products.at(index).toObject();
        product.insert(QLatin1String("barcode"), QJsonValue());
        product.insert(QLatin1String("updatedAt"), catalog.nextStamp());
        catalog.products.replace(index, product);
    }
    return FakeResponse::json(jsonBytesOf(QJsonObject{{"success", true}}));
}

// Runs the write under the catalogue's lock, then rings the event stream when it succeeded.
void onWrite(FakeBackend &backend, const QByteArray &method, const QString &route,
             const std::shared_ptr<DemoCatalog> &catalog, Handler handler)
{
    FakeBackend *server = &backend;
    backend.on(method, route, [server, catalog, handler](const RecordedRequest &request) {
        // The inner function ends the lock's scope before the event is sent, so a device that
        // reacts at once does not find the catalogue still locked by this write.
        FakeResponse response = [&] {
            QMutexLocker lock(&catalog->mutex);
            return handler(*catalog, request);
        }();
        // A refused write changes nothing that devices would need to fetch, so it sends no event.
        if (response.status < 300)
            server->sendEvent("{\"type\":\"products\"}");
        return response;
    });
}

} // namespace

void installDemoProductWrites(FakeBackend &backend, const std::shared_ptr<DemoCatalog> &catalog)
{
    onWrite(backend, "POST", QStringLiteral("/products"), catalog, createProduct);
    // This path has to be registered before "/products/:id", which would otherwise take
    // "bulk-update-prices" for an id.
    onWrite(backend, "PUT", QStringLiteral("/products/bulk-update-prices"), catalog, bulkPrices);
    onWrite(backend, "PUT", QStringLiteral("/products/:id"), catalog, updateProduct);
    onWrite(backend, "DELETE", QStringLiteral("/products/:id"), catalog, deleteProduct);
    onWrite(backend, "POST", QStringLiteral("/products/:id/stock-adjustment"), catalog,
            adjustStock);
    onWrite(backend, "POST", QStringLiteral("/products/:id/barcodes"), catalog, addBarcode);
    onWrite(backend, "PATCH", QStringLiteral("/products/:id/barcodes/:barcodeId"), catalog,
            editBarcode);
    onWrite(backend, "DELETE", QStringLiteral("/products/:id/barcodes/:barcodeId"), catalog,
            removeBarcode);
}

} // namespace corvanta::fake
