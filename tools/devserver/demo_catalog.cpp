#include "demo_catalog.h"

#include "demo_stock.h"

#include "fake_backend/fake_backend.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace corvanta::fake {

namespace {

QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QList<QJsonObject> productsOfStore(const QJsonArray &products, const RecordedRequest &request)
{
    const QString storeId = QString::fromUtf8(request.header("x-store-id").value_or(QByteArray()));
    QList<QJsonObject> found;
    for (const QJsonValue &product : products) {
        if (product[QLatin1String("storeId")].toString() == storeId)
            found.append(product.toObject());
    }
    std::sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a[QLatin1String("name")].toString() < b[QLatin1String("name")].toString();
    });
    return found;
}

bool matches(const QJsonObject &product, const QString &search)
{
    for (const char *field : {"name", "sku", "barcode"}) {
        if (product[QLatin1String(field)].toString().toLower().contains(search))
            return true;
    }
    return false;
}

bool keeps(const QJsonObject &product, const QString &stockStatus)
{
    const double stock = product[QLatin1String("stock")].toDouble();
    const double threshold = product[QLatin1String("lowStockThreshold")].toDouble();
    if (stockStatus == QLatin1String("low"))
        return stock > 0 && stock <= threshold;
    if (stockStatus == QLatin1String("out"))
        return stock == 0;
    if (stockStatus == QLatin1String("alerts"))
        return stock <= threshold;
    return true;
}

FakeResponse productPage(const QJsonArray &products, const RecordedRequest &request)
{
    const QString search = request.queryValue("search").value_or(QString()).trimmed().toLower();
    const bool looseGoods = request.queryValue("isLooseGood") == QLatin1String("true");
    const bool promotions = request.queryValue("hasPromo") == QLatin1String("true");
    QJsonArray data;
    int total = 0;
    int low = 0;
    int out = 0;
    QList<QJsonObject> left;
    for (const QJsonObject &product : productsOfStore(products, request)) {
        if ((!search.isEmpty() && !matches(product, search)) ||
            (looseGoods && !product[QLatin1String("isLooseGood")].toBool()) ||
            (promotions && product[QLatin1String("promoPrice")].isNull()))
            continue;
        ++total;
        low += keeps(product, QStringLiteral("low")) ? 1 : 0;
        out += keeps(product, QStringLiteral("out")) ? 1 : 0;
        if (keeps(product, request.queryValue("stockStatus").value_or(QString())))
            left.append(product);
    }
    const int limit = std::max(1, request.queryValue("limit").value_or("50").toInt());
    const int pages = std::max(1, int((left.size() + limit - 1) / limit));
    const int page = std::clamp(request.queryValue("page").value_or("1").toInt(), 1, pages);
    for (const QJsonObject &product : left.mid((page - 1) * limit, limit))
        data.append(product);
    return FakeResponse::json(jsonBytes(
        {{"data", data},
         {"total", int(left.size())},
         {"page", page},
         {"limit", limit},
         {"totalPages", pages},
         {"meta",
          QJsonObject{{"totalCount", total}, {"lowStockCount", low}, {"outOfStockCount", out}}}}));
}

std::pair<QString, QString> changeKey(const QJsonObject &product)
{
    return {product[QLatin1String("updatedAt")].toString(),
            product[QLatin1String("id")].toString()};
}

// The products changed after the cursor, oldest first, in one page; without a cursor, every
// product. A purchase moves its products' "updatedAt" on, so the till sees the new stock.
FakeResponse changeFeed(const QJsonArray &products, const RecordedRequest &request)
{
    QList<QJsonObject> all = productsOfStore(products, request);
    std::sort(all.begin(), all.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return changeKey(a) < changeKey(b);
    });
    const std::optional<QString> cursorId = request.queryValue("cursorId");
    std::pair<QString, QString> from{request.queryValue("cursorUpdatedAt").value_or(QString()),
                                     cursorId.value_or(QString())};
    for (const QJsonObject &product : std::as_const(all)) {
        if (from.first.isEmpty() && product[QLatin1String("id")].toString() == from.second)
            from.first = product[QLatin1String("updatedAt")].toString();
    }
    QJsonObject cursor;
    if (!all.isEmpty()) {
        cursor = {{"updatedAt", all.last()[QLatin1String("updatedAt")]},
                  {"id", all.last()[QLatin1String("id")]}};
    }
    QJsonArray changed;
    for (const QJsonObject &product : all) {
        if (!cursorId || from < changeKey(product))
            changed.append(product);
    }
    return FakeResponse::json(jsonBytes({{"changed", changed},
                                         {"deletedIds", QJsonArray()},
                                         {"cursor", cursor},
                                         {"hasMore", false}}));
}

QJsonArray productsNow(DemoStock &stock)
{
    QMutexLocker lock(&stock.mutex);
    return stock.products;
}

} // namespace

void installDemoCatalog(FakeBackend &backend, std::shared_ptr<DemoStock> stock)
{
    backend.on("GET", "/products", [stock](const RecordedRequest &request) {
        return productPage(productsNow(*stock), request);
    });
    backend.on("GET", "/products/sync", [stock](const RecordedRequest &request) {
        return changeFeed(productsNow(*stock), request);
    });
    backend.serveEvents("/products/events");
}

} // namespace corvanta::fake
