/*
 * Serves the till's routes from one TillState, which the route handlers share and so keep alive. A
 * sale posted to /sync goes, the first time its sync id is seen, to the customers, to the ledger
 * and then to the catalogue's stock; a later post of the same id only reads the stored receipt
 * number. Day closes are kept per store and shop day, and the counted cash is set against what the
 * drawer expects. Where both locks are held, the state's mutex is taken before the catalogue's,
 * and new code must keep that order.
 */
#include "demo_till.h"

#include "demo_cash_drawer.h"
#include "demo_catalog.h"
#include "demo_catalog_json.h"
#include "demo_customers.h"
#include "demo_sales.h"

#include "fake_backend/fake_backend.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace corvanta::fake {

namespace {

// Everything the till changes on the demo backend; handlers run on the server's thread.
struct TillState
{
    // Guards `receipts` and `closes`; the catalogue's products are read under the catalogue's own
    // mutex.
    QMutex mutex;
    std::shared_ptr<DemoCatalog> catalog;
    // Optional so that the state can be made before its drawer is known. installDemoTill fills it
    // before it registers a route, so the handlers dereference it unchecked.
    std::optional<DemoCashDrawer> drawer;
    DemoClock clock;
    // Receipt numbers by offline sync id. Entries are not removed, so the size plus one is the
    // next free number.
    QHash<QString, QString> receipts;
    // By store and shop day.
    QHash<QString, QJsonObject> closes;
};

// Store "s1" on 5 March 2025 gives "s1|2025-03-05"; reading and writing a close must both build
// the key here.
QString closeKey(const QString &storeId, QDate day)
{
    return storeId + u'|' + day.toString(Qt::ISODate);
}

int stockBucket(const QJsonObject &product)
{
    const double stock = product[QLatin1String("stock")].toDouble();
    // With a threshold of 5, a stock of 0 gives 0, a stock of 5 gives 1 and a stock of 6 gives 2.
    // A product without a stock field reads as 0 and counts as sold out.
    if (stock <= 0)
        return 0;
    return stock <= product[QLatin1String("lowStockThreshold")].toDouble() ? 1 : 2;
}

QJsonObject suggestionOf(const QJsonObject &product)
{
    QJsonObject suggestion;
    // A field that the product lacks reads as undefined, and inserting that leaves the key out of
    // the suggestion.
    for (const char *key : {"id", "name", "barcode", "sellingPrice", "costPrice", "stock",
                            "lowStockThreshold", "category", "brand", "unit", "isLooseGood"})
        suggestion.insert(QLatin1String(key), product[QLatin1String(key)]);
    return suggestion;
}

// The store's products, those out of stock first, then low, then the rest, by name; products
// whose barcode shares the code's first four characters go first.
FakeResponse suggestions(TillState &state, const RecordedRequest &request)
{
    const QString code = request.queryValue("barcode").value_or(QString());
    const QString prefix = code.left(4);
    QList<QJsonObject> found;
    {
        // The lock covers only the copying; sorting and answering then work on the copies.
        QMutexLocker lock(&state.catalog->mutex);
        for (const QJsonValue &each : std::as_const(state.catalog->products)) {
            if (each[QLatin1String("storeId")].toString() == storeIdOf(request))
                found.append(each.toObject());
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int left = stockBucket(a);
        const int right = stockBucket(b);
        return left != right
                   ? left < right
                   : a[QLatin1String("name")].toString() < b[QLatin1String("name")].toString();
    });
    // Has to follow the sort: the partition is stable, so both groups keep their order by stock
    // and name. A code of "12" is too short to regroup anything, "123" matches on all three
    // characters and "12345" on "1234".
    if (prefix.size() >= 3) {
        std::stable_partition(found.begin(), found.end(), [&prefix](const QJsonObject &product) {
            return product[QLatin1String("barcode")].toString().startsWith(prefix);
        });
    }
    QJsonArray answer;
    // Cut to 100 only now, so that products sharing the prefix are not lost behind others.
    for (const QJsonObject &product : found.mid(0, 100))
        answer.append(suggestionOf(product));
    return FakeResponse::json(jsonBytesOf(answer));
}

FakeResponse recordSale(TillState &state, const DemoCustomers &customers,
                        const DemoSalesLedger &ledger, const RecordedRequest &request)
{
    const QJsonObject sale = bodyObjectOf(request);
    const QString syncId = sale[QLatin1String("offlineSyncId")].toString();
    if (syncId.isEmpty())
        return FakeResponse::error(422, QStringLiteral("VALIDATION"),
                                   QStringLiteral("offlineSyncId missing"));
    // Held from the check to the last booking, so that two posts of one sync id cannot both find
    // it new.
    QMutexLocker lock(&state.mutex);
    if (!state.receipts.contains(syncId)) {
        // The size is read before the insert: the first sale gets R-000001, the second R-000002.
        state.receipts.insert(
            syncId, QStringLiteral("R-%1").arg(state.receipts.size() + 1, 6, 10, QLatin1Char('0')));
        customers.recordSale(storeIdOf(request), sale, state.receipts.value(syncId), syncId);
        ledger.recordSale(storeIdOf(request), sale, state.receipts.value(syncId), syncId);
        QMutexLocker catalogLock(&state.catalog->mutex);
        state.catalog->moveStock(storeIdOf(request), sale[QLatin1String("items")].toArray(), -1);
    }
    // A resend gets the same body and the same 201 as the first post.
    return FakeResponse::json(
        jsonBytesOf(QJsonObject{{"receiptNumber", state.receipts.value(syncId)}, {"id", syncId}}),
        201);
}

// The shop day that a day close names; the shop's today when it names none.
QDate businessDay(const TillState &state, const QString &businessDate)
{
    // "2025-03-05" names that day; a missing or unreadable date parses as invalid and falls back
    // to today.
    const QDate day = QDate::fromString(businessDate, Qt::ISODate);
    return day.isValid() ? day : state.clock.shopToday();
}

FakeResponse dayClose(TillState &state, const RecordedRequest &request)
{
    const QString storeId = storeIdOf(request);
    const QDate day =
        businessDay(state, request.queryValue(QStringLiteral("businessDate")).value_or(QString()));
    QMutexLocker lock(&state.mutex);
    const auto close = state.closes.constFind(closeKey(storeId, day));
    // The close is JSON null for a day not yet closed. The lock is still held here because the
    // iterator points into `closes`.
    return FakeResponse::json(jsonBytesOf(
        QJsonObject{{"close", close != state.closes.cend() ? QJsonValue(*close) : QJsonValue()},
                    {"breakdown", state.drawer->breakdown(storeId, day)},
                    {"suggestedOpeningFloat", 0}}));
}

FakeResponse closeDay(TillState &state, const RecordedRequest &request)
{
    const QJsonObject body = bodyObjectOf(request);
    const QString storeId = storeIdOf(request);
    const QDate day = businessDay(state, body[QLatin1String("businessDate")].toString());
    // The opening float is part of the expected cash; one missing from the body reads as 0.
    const double expected =
        state.drawer->expectedCash(storeId, day, body[QLatin1String("openingFloat")].toDouble());
    const double counted = body[QLatin1String("countedCash")].toDouble();
    QMutexLocker lock(&state.mutex);
    // The difference is rounded to cents through a whole number: 98.50 counted against 100.00
    // expected gives -150, then -1.5, so a shortage is negative.
    const QJsonObject close{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                            {"businessDate", day.toString(Qt::ISODate)},
                            {"openingFloat", body[QLatin1String("openingFloat")]},
                            {"expectedCash", expected},
                            {"countedCash", counted},
                            {"difference", double(std::llround((counted - expected) * 100)) / 100},
                            {"notes", QJsonValue()},
                            {"userName", "Demo Owner"},
                            {"createdAt", state.clock.shopNowText()}};
    // Closing the same day again replaces the earlier close.
    state.closes.insert(closeKey(storeId, day), close);
    return FakeResponse::json(jsonBytesOf(close), 201);
}

} // namespace

void installDemoTill(FakeBackend &backend, const std::shared_ptr<DemoCatalog> &catalog,
                     const DemoCustomers &customers, const DemoSalesLedger &ledger,
                     const DemoCashDrawer &drawer, DemoClock clock)
{
    // Filled completely before the first route is registered, since a request may arrive on the
    // server's thread right after that.
    auto state = std::make_shared<TillState>();
    state->catalog = catalog;
    state->drawer = drawer;
    state->clock = std::move(clock);
    backend.on("GET", "/products/smart-suggestions",
               [state](const RecordedRequest &request) { return suggestions(*state, request); });
    backend.on("POST", "/sync", [state, customers, ledger](const RecordedRequest &request) {
        return recordSale(*state, customers, ledger, request);
    });
    backend.on("GET", "/day-close",
               [state](const RecordedRequest &request) { return dayClose(*state, request); });
    backend.on("POST", "/day-close",
               [state](const RecordedRequest &request) { return closeDay(*state, request); });
}

} // namespace corvanta::fake
