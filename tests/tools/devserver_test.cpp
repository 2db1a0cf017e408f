/*
 * Runs the dev server as a separate process and checks it over HTTP, the way the program talks to
 * it. Each server test gives the process a temporary data folder and a fixed clock, reads the port
 * from a file and then sends requests whose JSON answers are compared with known figures of the
 * demo shop. Within a test the requests build on each other: a sale changes the stock, the reports
 * and the day close that later lines check, so their order matters. The process is ended with
 * terminate and has to finish in time.
 */
#include "core/offline/catalog_page_json.h"
#include "domain/json.h"
#include "domain/json_reader.h"
#include "domain/store_info.h"
#include "domain/user_info.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace corvanta;

namespace {

// Takes ownership of the reply and returns its body whatever the HTTP status, so tests can look
// for error codes such as UNAUTHORIZED in the answer. After five seconds it returns the text
// "timed out", which then shows up in the failing check rather than leaving the test hanging.
QByteArray finish(QNetworkReply *started)
{
    std::unique_ptr<QNetworkReply> reply(started);
    // Waiting this way runs the event loop, without which the network access would make no
    // progress.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        return "timed out";
    return reply->readAll();
}

// The store in the x-store-id header decides whose data a request touches, so the same path can be
// asked for two shops. No token is sent: the calls for shop data in these tests work with the
// store id alone.
QByteArray post(QNetworkAccessManager &network, const QString &url, const QByteArray &body,
                const QByteArray &storeId)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("x-store-id", storeId);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return finish(network.post(request, body));
}

// PATCH, DELETE and the like.
QByteArray send(QNetworkAccessManager &network, const QByteArray &verb, const QString &url,
                const QByteArray &body, const QByteArray &storeId)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("x-store-id", storeId);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return finish(network.sendCustomRequest(request, verb, body));
}

QByteArray put(QNetworkAccessManager &network, const QString &url, const QByteArray &body,
               const QByteArray &storeId)
{
    // Goes out as a custom request with the verb PUT and so shares its headers with PATCH and
    // DELETE.
    return send(network, "PUT", url, body, storeId);
}

// Both headers are left out when their argument is empty, so a plain call is a request without
// store and without session, as the UNAUTHORIZED check needs.
QByteArray get(QNetworkAccessManager &network, const QString &url, const QByteArray &storeId = {},
               const QString &token = {})
{
    QNetworkRequest request{QUrl(url)};
    if (!storeId.isEmpty())
        request.setRawHeader("x-store-id", storeId);
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toLatin1());
    return finish(network.get(request));
}

// Signs in with the demo password and answers the session's token.
QString signIn(QNetworkAccessManager &network, const QString &base, const QString &email)
{
    QNetworkRequest request{QUrl(base + "/auth/login")};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The body is joined as text without escaping, so the address must not contain quotes or
    // backslashes.
    const QByteArray body = R"({"email":")" + email.toUtf8() + R"(","password":"demo1234"})";
    const JsonObject session = parseJson(finish(network.post(request, body))).toMap();
    return session.value(QLatin1String("token")).toString();
}

// Wednesday 5 March 2025, 14:00 on the demo shop's clock (six hours ahead of UTC).
const QString kShopAfternoon = QStringLiteral("2025-03-05T08:00:00Z");

// Starts the dev server on a port of its choosing, with its clock at `clock` and its data in
// `folder`, and answers its base address, or nothing when it did not come up.
QString startDevServer(QProcess &server, const QTemporaryDir &folder,
                       const QString &clock = kShopAfternoon, const QStringList &more = {})
{
    const QString portFile = folder.filePath("port");
    // A restart in the same folder would otherwise find the port of the previous run at once and
    // send its requests to a server that has gone.
    QFile::remove(portFile);
    // Options in `more` come last, after the fixed ones. The data folder is also the folder of the
    // port file, so one temporary folder holds everything a run leaves behind.
    server.start(
        CORVANTA_DEVSERVER_PATH,
        QStringList{"--port-file", portFile, "--clock", clock, "--data-dir", folder.path()} + more);
    if (!server.waitForStarted())
        return {};
    QString port;
    const bool written = QTest::qWaitFor(
        [&] {
            // Until the server has written its port the file is missing or empty; both give an
            // empty text and the wait goes on, for up to ten seconds.
            QFile file(portFile);
            port = file.open(QIODevice::ReadOnly) ? QString(file.readAll()).trimmed() : QString();
            return !port.isEmpty();
        },
        10000);
    return written ? "http://127.0.0.1:" + port + "/api" : QString();
}

// The cash a day close expects of a day's movements and an opening float.
double expectedCash(const JsonObject &breakdown, double openingFloat)
{
    // Money in is added and money out taken off. With an opening float of 500, cash sales of 1185,
    // 100 paid at once on credit sales, 50 collected, 550 of expenses and 100 of purchases, the
    // drawer should hold 500 + 1185 + 100 + 50 - 550 - 100 = 1185.
    const auto flow = [&breakdown](const char *key) {
        return breakdown.value(QLatin1String(key)).toDouble();
    };
    return openingFloat + flow("cashSales") + flow("cashOnCredit") + flow("cashCollections") -
           flow("cashExpenses") - flow("cashPurchases");
}

// One long walk through the server's endpoints on a single shop. The figures further down include
// what earlier steps wrote, such as the till's sale of 395 in the reports, so a step cannot be
// moved or dropped without going through the later numbers again.
TEST(DevServer, ServesTheDemoShopOnThePortItWritesAndStopsOnTerminate)
{
    QTemporaryDir folder;
    QProcess server;
    const QString base = startDevServer(server, folder);
    ASSERT_FALSE(base.isEmpty());

    QNetworkAccessManager network;
    // Asked without a token, so the session endpoint has to refuse.
    EXPECT_TRUE(get(network, base + "/users/me").contains("UNAUTHORIZED"));
    const QString ownerToken = signIn(network, base, "owner@demo.corvanta.test");
    const JsonObject me = parseJson(get(network, base + "/users/me", {}, ownerToken)).toMap();
    // The shapes the session reads.
    const UserInfo owner = UserInfo::fromJson(me.value(QLatin1String("user")).toMap());
    EXPECT_EQ(owner.role, Role::owner);
    EXPECT_EQ(owner.organizationCurrency, QString("BDT"));
    EXPECT_TRUE(owner.organizationTax);
    const QList<JsonObject> stores = JsonReader::objects(me, "stores");
    // Asserted rather than expected, since the next line reads the first entry and would go out of
    // range on an empty list.
    ASSERT_EQ(stores.size(), 2);
    EXPECT_EQ(StoreInfo::fromJson(stores.at(0)).id, QString("store-main"));
    // Staff of one store see that store alone.
    const QString cashierToken = signIn(network, base, "cashier@demo.corvanta.test");
    const JsonObject cashier =
        parseJson(get(network, base + "/users/me", {}, cashierToken)).toMap();
    EXPECT_EQ(UserInfo::fromJson(cashier.value(QLatin1String("user")).toMap()).role, Role::cashier);
    EXPECT_EQ(JsonReader::objects(cashier, "stores").size(), 1);
    const JsonArray storeList = parseJson(get(network, base + "/stores")).toArray();
    ASSERT_EQ(storeList.size(), 2);
    EXPECT_EQ(StoreInfo::fromJson(storeList.at(1).toMap()).id, QString("store-market"));
    EXPECT_EQ(get(network, base + "/maintenance"), QByteArray(R"({"maintenance":false})"));

    // The catalogue of the store that the request names.
    const JsonObject page =
        parseJson(get(network, base + "/products?search=TEA&page=1&limit=50", "store-main"))
            .toMap();
    // The search is in capitals and still has to find the tea, as the single hit.
    EXPECT_EQ(page.value(QLatin1String("total")).toInteger(), 1);
    EXPECT_EQ(page.value(QLatin1String("data")).toArray().at(0).toMap().value(QLatin1String("id")),
              JsonValue("prod-tea"));
    const JsonObject feed =
        parseJson(get(network, base + "/products/sync", "store-market")).toMap();
    // Without a cursor the feed starts from the beginning, so it lists the two products of this
    // store. Asking again with the cursor it returned has to give no changes, which is how a
    // client knows that it has caught up.
    EXPECT_EQ(feed.value(QLatin1String("changed")).toArray().size(), 2);
    const QString cursorId =
        feed.value(QLatin1String("cursor")).toMap().value(QLatin1String("id")).toString();
    const JsonObject caughtUp =
        parseJson(get(network, base + "/products/sync?cursorId=" + cursorId, "store-market"))
            .toMap();
    EXPECT_TRUE(caughtUp.value(QLatin1String("changed")).toArray().isEmpty());
    // A store without products, as a newly registered one: the client reads the page.
    const DeltaPage empty =
        deltaPageFromJson(get(network, base + "/products/sync", "store-without-products"));
    // An empty feed carries no cursor; the client's own reader has to accept that and leave the
    // field unset.
    EXPECT_TRUE(empty.changed.isEmpty());
    EXPECT_FALSE(empty.cursor);
    // The same barcode is asked for in two stores: known in the first, unknown in the second, so a
    // lookup does not reach across stores.
    EXPECT_TRUE(get(network, base + "/products/by-barcode/8901234567817", "store-main")
                    .contains(R"("id":"prod-tea")"));
    EXPECT_TRUE(get(network, base + "/products/by-barcode/8901234567817", "store-market")
                    .contains("PRODUCT_NOT_FOUND"));

    // What the till asks: suggestions and a link for an unknown code, the sales outbox (a resend
    // gets the same receipt), customers and the day close.
    const JsonArray suggestions =
        parseJson(get(network, base + "/products/smart-suggestions?barcode=8901999", "store-main"))
            .toArray();
    // The unknown code 8901999 starts with 8901, as does the tea's barcode 8901234567817, which
    // puts the tea at the front. The size is asserted first because the checks below read
    // positions 0 and 3.
    ASSERT_EQ(suggestions.size(), 6);
    EXPECT_EQ(suggestions.at(0).toMap().value(QLatin1String("id")), JsonValue("prod-tea"));
    EXPECT_EQ(suggestions.at(3).toMap().value(QLatin1String("id")), JsonValue("prod-potato"))
        << "products whose barcode shares the code's first four characters come first";
    EXPECT_TRUE(post(network, base + "/products/prod-oil/barcodes",
                     R"({"barcode":"LINK-42","isPrimary":true,"label":"Lot Jan 2025"})",
                     "store-main")
                    .contains("LINK-42"));
    // The code was linked as LINK-42 and is looked up in small letters, so the lookup must not
    // depend on case.
    EXPECT_TRUE(get(network, base + "/products/by-barcode/link-42", "store-main")
                    .contains(R"("id":"prod-oil")"));
    // A product's barcodes: the tea's carton code becomes its primary one, loses its label and
    // goes again; a shop-made code is listed as generated.
    const auto teaBarcodes = [&] {
        // Asks the server anew on each call, so the later checks see the list after the changes
        // and not a copy from before them.
        return parseJson(get(network, base + "/products/prod-tea/barcodes", "store-main"))
            .toArray();
    };
    ASSERT_EQ(teaBarcodes().size(), 2);
    // The carton code has to become primary before the old primary code is deleted further down:
    // the one entry left then is expected to be primary. The product's own barcode field follows
    // the change too.
    EXPECT_TRUE(send(network, "PATCH", base + "/products/prod-tea/barcodes/bc-tea-carton",
                     R"({"isPrimary":true})", "store-main")
                    .contains(R"("isPrimary":true)"));
    EXPECT_EQ(parseJson(get(network, base + "/products/prod-tea", "store-main"))
                  .toMap()
                  .value(QLatin1String("barcode")),
              JsonValue("18901234567814"));
    EXPECT_TRUE(send(network, "PATCH", base + "/products/prod-tea/barcodes/bc-tea-carton",
                     R"({"label":""})", "store-main")
                    .contains(R"("label":"")"));
    EXPECT_TRUE(
        send(network, "DELETE", base + "/products/prod-tea/barcodes/bc-prod-tea", {}, "store-main")
            .contains("success"));
    ASSERT_EQ(teaBarcodes().size(), 1);
    EXPECT_TRUE(teaBarcodes().at(0).toMap().value(QLatin1String("isPrimary")).toBool());
    // A single generated code is expected here, in contrast to the tea, whose two codes were
    // listed above.
    const JsonArray lentilCodes =
        parseJson(get(network, base + "/products/prod-lentils/barcodes", "store-main")).toArray();
    ASSERT_EQ(lentilCodes.size(), 1);
    EXPECT_TRUE(lentilCodes.at(0).toMap().value(QLatin1String("isGenerated")).toBool());
    // The catalogue's writes: a created product reaches the change feed of its store, a scanned
    // code of the shop is known to the lookup, a damage takes decimals off a loose good.
    const QString before = parseJson(get(network, base + "/products/sync", "store-main"))
                               .toMap()
                               .value(QLatin1String("cursor"))
                               .toMap()
                               .value(QLatin1String("id"))
                               .toString();
    // The barcode is sent with a blank on each side and has to come back without them, or a scan
    // of the bare code would not find the product.
    const JsonObject created =
        parseJson(post(network, base + "/products",
                       R"({"name":"Mango Juice","barcode":" 4006381333931 ","sellingPrice":80,)"
                       R"("costPrice":60,"stock":12,"unit":"pcs","isCustomBarcode":false})",
                       "store-main"))
            .toMap();
    EXPECT_EQ(created.value(QLatin1String("barcode")), JsonValue("4006381333931"));
    const JsonArray newer =
        parseJson(get(network, base + "/products/sync?cursorId=" + before, "store-main"))
            .toMap()
            .value(QLatin1String("changed"))
            .toArray();
    // The cursor was taken just before the product was created, so exactly this one product is
    // newer. A second entry would mean that the feed repeats what the client already has.
    ASSERT_EQ(newer.size(), 1);
    EXPECT_EQ(newer.at(0).toMap().value(QLatin1String("name")), JsonValue("Mango Juice"));
    EXPECT_TRUE(get(network, base + "/products/lookup/4006381333931", "store-main")
                    .contains(R"("source":"local_store")"));
    // The change is a signed delta: 55.5 kg less 0.3 kg leaves 55.2. The comparison is exact, so
    // the server must not return a figure with a trailing rounding error.
    const JsonObject damaged =
        parseJson(post(network, base + "/products/prod-lentils/stock-adjustment",
                       R"({"delta":-0.3,"type":"DAMAGE"})", "store-main"))
            .toMap();
    EXPECT_EQ(damaged.value(QLatin1String("product")).toMap().value(QLatin1String("stock")),
              JsonValue(55.2));
    const JsonObject outPage =
        parseJson(get(network, base + "/products?stockStatus=out&page=1&limit=20", "store-main"))
            .toMap();
    // No product of the store has run out at this point; a step added above that empties one would
    // change this count.
    EXPECT_EQ(outPage.value(QLatin1String("total")).toInteger(), 0);

    // An empty query asks for the day of the server's clock, a businessDate for the day it names.
    const auto drawerOn = [&](const QString &query) {
        return parseJson(get(network, base + "/day-close" + query, "store-main"))
            .toMap()
            .value(QLatin1String("breakdown"))
            .toMap();
    };
    // Read before the sale, so that the check afterwards tests the difference of 395 and does not
    // depend on what the demo shop sold.
    const double cashBefore = drawerOn({}).value(QLatin1String("cashSales")).toDouble();
    // As the till sends it: the lines, without a total.
    const QByteArray sale = R"({"offlineSyncId":"sync-1","paymentMethod":"CASH",)"
                            R"("items":[{"productId":"prod-rice","quantity":1,"unitPrice":395}]})";
    const QByteArray first = post(network, base + "/sync", sale, "store-main");
    EXPECT_TRUE(first.contains(R"("receiptNumber":"R-000001")")) << first.constData();
    // The resend has to return the very same bytes, receipt number included. A second number would
    // mean that the sale was booked twice.
    EXPECT_EQ(post(network, base + "/sync", sale, "store-main"), first);
    // The sale lowered the stock the catalogue serves, once however often it was sent.
    EXPECT_EQ(parseJson(get(network, base + "/products/prod-rice", "store-main"))
                  .toMap()
                  .value(QLatin1String("stock")),
              JsonValue(39));
    // The day close expects the sale's cash in the drawer, counted once.
    EXPECT_EQ(drawerOn({}).value(QLatin1String("cashSales")).toDouble(), cashBefore + 395);
    EXPECT_TRUE(get(network, base + "/customers?search=rahim", "store-main").contains("Rahim"));
    // The expense book: the active categories (all with includeArchived), an expense taken once
    // per offline sync id, and the list and totals that follow it.
    EXPECT_EQ(parseJson(get(network, base + "/expense-categories", "store-main")).toArray().size(),
              5);
    // Six with the archived one against five without: one category of the demo shop is archived.
    EXPECT_EQ(
        parseJson(get(network, base + "/expense-categories?includeArchived=true", "store-main"))
            .toArray()
            .size(),
        6);
    // The date lies far from the demo's own records, so January 2030 holds this expense alone. It
    // is posted twice with one sync id, and the count of 1 and the sum of 80 show that the second
    // post added nothing.
    const QByteArray expense = R"({"categoryId":"cat-snacks","amount":80,)"
                               R"("expenseDate":"2030-01-02","offlineSyncId":"exp-sync-1"})";
    post(network, base + "/expenses", expense, "store-main");
    post(network, base + "/expenses", expense, "store-main");
    const JsonObject january =
        parseJson(get(network, base + "/expenses?page=1&limit=20&from=2030-01-01&to=2030-01-31",
                      "store-main"))
            .toMap();
    EXPECT_EQ(january.value(QLatin1String("total")).toInteger(), 1);
    EXPECT_EQ(parseJson(get(network, base + "/expenses/summary?from=2030-01-01", "store-main"))
                  .toMap()
                  .value(QLatin1String("total")),
              JsonValue(80));

    // The reports add up the ledger's sales, the one the till just sent among them.
    const JsonObject summary =
        parseJson(get(network, base + "/reports/summary", "store-main")).toMap();
    // The demo shop comes with four sales and the till added one. Of the 2280 taken, 395 is the
    // till's sale, which leaves 1885 for the demo's own.
    EXPECT_EQ(summary.value(QLatin1String("saleCount")), JsonValue(5));
    EXPECT_EQ(summary.value(QLatin1String("totalRevenue")), JsonValue(2280));
    const JsonArray products =
        parseJson(get(network, base + "/reports/product-sales", "store-main")).toArray();
    ASSERT_FALSE(products.isEmpty());
    EXPECT_EQ(products.at(0).toMap().value(QLatin1String("productName")),
              JsonValue("Miniket Rice 5 kg"));
    EXPECT_EQ(products.at(0).toMap().value(QLatin1String("totalRevenue")), JsonValue(790));
    const JsonArray rates = parseJson(get(network, base + "/reports/tax", "store-main"))
                                .toMap()
                                .value(QLatin1String("breakdown"))
                                .toArray();
    // The list needs two rates before the second one can be read.
    ASSERT_EQ(rates.size(), 2);
    EXPECT_EQ(rates.at(1).toMap().value(QLatin1String("taxRate")), JsonValue(15));
    // The five sales can fill five days at most, so seven rows mean that days without a sale are
    // listed too.
    EXPECT_EQ(parseJson(get(network, base + "/reports/daily-trend?days=7", "store-main"))
                  .toArray()
                  .size(),
              7);
    EXPECT_EQ(parseJson(get(network, base + "/reports/top-products?limit=2", "store-main"))
                  .toArray()
                  .size(),
              2);
    const JsonArray top =
        parseJson(get(network, base + "/reports/top-products?limit=5", "store-main")).toArray();
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top.at(0).toMap().value(QLatin1String("productName")),
              JsonValue(QStringLiteral("Miniket Rice 5 kg")));
    // A day close is of the shop day it names: yesterday's drawer took the demo's tea of
    // yesterday, not today's sales.
    EXPECT_EQ(drawerOn("?businessDate=2025-03-04").value(QLatin1String("cashSales")).toDouble(),
              245);
    // The count sent below is the figure the test works out itself, so a difference of 0 proves
    // that the server reaches the same sum: 100 + 1185 of cash sales - 470 of expenses = 815.
    const double expected = expectedCash(drawerOn("?businessDate=2025-03-05"), 100);
    const JsonObject dayClosed =
        parseJson(post(network, base + "/day-close",
                       R"({"businessDate":"2025-03-05","openingFloat":100,"countedCash":)" +
                           QByteArray::number(expected) + "}",
                       "store-main"))
            .toMap();
    EXPECT_EQ(dayClosed.value(QLatin1String("difference")).toDouble(), 0);
    EXPECT_EQ(dayClosed.value(QLatin1String("businessDate")), JsonValue("2025-03-05"));

    // A purchase raises the stock that the catalogue and its change feed serve, once per offline
    // sync id; its part payment leaves it partly paid and due; bulk pay settles what is owed.
    const JsonObject mainCursor = parseJson(get(network, base + "/products/sync", "store-main"))
                                      .toMap()
                                      .value(QLatin1String("cursor"))
                                      .toMap();
    // The purchase changes an existing product and creates none, so the cursor is sent whole, with
    // the time as well as the id, to pick up what was updated after it.
    const QString fromCursor =
        "/products/sync?cursorId=" + mainCursor.value(QLatin1String("id")).toString() +
        "&cursorUpdatedAt=" + mainCursor.value(QLatin1String("updatedAt")).toString();
    // The lines give 1.5 x 220.2 = 330.3, the total that is sent along. With 100 paid, 230.3 stays
    // due. The vendor's name has stray blanks at the ends and inside, which the supplier list must
    // not show.
    const QByteArray purchase =
        R"({"vendorName":"  New   Vendor ","purchaseDate":"2026-01-02","paymentMethod":"CASH",)"
        R"("paymentStatus":"PARTIAL","paidAmount":100,"totalAmount":330.3,"updateCostPrice":true,)"
        R"("items":[{"productId":"prod-tea","productName":"Black Tea 400 g","quantity":1.5,)"
        R"("unitCost":220.2,"updateStock":true}],"offlineSyncId":"buy-1"})";
    EXPECT_TRUE(post(network, base + "/stock-purchases", purchase, "store-main").contains("buy-1"));
    post(network, base + "/stock-purchases", purchase, "store-main");
    const JsonArray changed = parseJson(get(network, base + fromCursor, "store-main"))
                                  .toMap()
                                  .value(QLatin1String("changed"))
                                  .toArray();
    ASSERT_EQ(changed.size(), 1);
    // The tea had 12 in stock and the purchase adds 1.5. If the resend had counted as well, this
    // would be 15.
    EXPECT_EQ(changed.at(0).toMap().value(QLatin1String("stock")), JsonValue(13.5));
    EXPECT_EQ(changed.at(0).toMap().value(QLatin1String("costPrice")), JsonValue(220.2));
    // The purchase is found under its offline sync id, which serves as its id on the server.
    const JsonObject bought =
        parseJson(get(network, base + "/stock-purchases/buy-1", "store-main")).toMap();
    EXPECT_EQ(bought.value(QLatin1String("totalAmount")), JsonValue(330.3));
    EXPECT_EQ(bought.value(QLatin1String("paymentStatus")), JsonValue("PARTIAL"));
    EXPECT_TRUE(get(network, base + "/suppliers", "store-main").contains(R"("name":"New Vendor")"));
    const JsonObject due =
        parseJson(get(network, base + "/stock-purchases?due=true&limit=2", "store-main")).toMap();
    // The total counts the matches and not the rows of the page, which the limit keeps to two. The
    // new purchase is one of the three.
    EXPECT_EQ(due.value(QLatin1String("total")).toInteger(), 3);
    // Of the three purchases that were due, two are paid here, so the 1900 expected next is what
    // the remaining one owes.
    EXPECT_TRUE(post(network, base + "/stock-purchases/payments/bulk",
                     R"({"purchaseIds":["buy-1","pur-1003"],"paymentMethod":"CASH"})", "store-main")
                    .contains(R"("paidCount":2)"));
    EXPECT_TRUE(get(network, base + "/stock-purchases/summary", "store-main")
                    .contains(R"("outstandingTotal":1900)"));

    // The demo shop has promotions and loose goods; a bulk price update sets a promotion on one
    // product, removes another's, re-prices loose goods (one down to its promotion price, which
    // ends that promotion) and the catalogue serves the result.
    const auto idsOf = [&](const QString &query) {
        // Sorted before it is returned, so the comparisons below do not depend on the order in
        // which the server lists products.
        QStringList ids;
        const JsonObject answer = parseJson(get(network, base + query, "store-main")).toMap();
        for (const JsonValue &each : answer.value(QLatin1String("data")).toArray())
            ids << each.toMap().value(QLatin1String("id")).toString();
        ids.sort();
        return ids;
    };
    EXPECT_EQ(idsOf("/products?hasPromo=true&page=1&limit=100"),
              (QStringList{"prod-sugar", "prod-tea"}));
    EXPECT_EQ(idsOf("/products?isLooseGood=true&page=1&limit=100"),
              (QStringList{"prod-lentils", "prod-potato", "prod-sugar"}));
    // A null and a missing field mean different things: the null promoPrice takes the tea's
    // promotion away, while the potato, sent without that field, just gets new prices. For the oil
    // a null end leaves the promotion open-ended.
    EXPECT_TRUE(put(network, base + "/products/bulk-update-prices",
                    R"({"updates":[{"id":"prod-oil","promoPrice":175,)"
                    R"("promoStartsAt":"2026-01-01T00:00:00.000Z","promoEndsAt":null},)"
                    R"({"id":"prod-tea","promoPrice":null},)"
                    R"({"id":"prod-potato","costPrice":30,"sellingPrice":38},)"
                    R"({"id":"prod-sugar","sellingPrice":129}]})",
                    "store-main")
                    .contains("success"));
    EXPECT_EQ(idsOf("/products?hasPromo=true&page=1&limit=100"), (QStringList{"prod-oil"}))
        << "tea's promotion removed, sugar's ended by a selling price lowered to it";
    const JsonObject oil =
        parseJson(get(network, base + "/products/prod-oil", "store-main")).toMap();
    // Read back from the product itself, since the filter above shows that there is a promotion
    // but not its price or start.
    EXPECT_EQ(oil.value(QLatin1String("promoPrice")), JsonValue(175));
    EXPECT_EQ(oil.value(QLatin1String("promoStartsAt")), JsonValue("2026-01-01T00:00:00.000Z"));
    const JsonObject potato =
        parseJson(get(network, base + "/products/prod-potato", "store-main")).toMap();
    EXPECT_EQ(potato.value(QLatin1String("sellingPrice")), JsonValue(38));
    EXPECT_EQ(potato.value(QLatin1String("costPrice")), JsonValue(30));
    // The support desk: the demo threads, a photo upload that a new ticket takes over and that
    // is then served back, a reply, a discard that spares sent photos, and closing.
    const JsonArray tickets = parseJson(get(network, base + "/support", "store-main")).toArray();
    // The ticket list is taken before the thread is opened, because opening it changes the unread
    // mark that is checked here.
    ASSERT_EQ(tickets.size(), 3);
    const QString firstTicket = tickets.at(0).toMap().value(QLatin1String("id")).toString();
    EXPECT_EQ(tickets.at(0).toMap().value(QLatin1String("hasUnreadReply")), JsonValue(true));
    EXPECT_TRUE(get(network, base + "/support/config").contains(R"("enabled":true)"));
    // Reading the thread marks its reply as read: the list showed true for hasUnreadReply before
    // this request and has to show false after it.
    const JsonObject thread =
        parseJson(get(network, base + "/support/" + firstTicket, "store-main")).toMap();
    const JsonObject shown = thread.value(QLatin1String("messages"))
                                 .toArray()
                                 .at(0)
                                 .toMap()
                                 .value(QLatin1String("attachments"))
                                 .toArray()
                                 .at(0)
                                 .toMap();
    const QString photoUrl = shown.value(QLatin1String("url")).toString();
    // The address has to be complete, starting with the base this server runs under, since its
    // port differs from run to run.
    EXPECT_TRUE(photoUrl.startsWith(base + "/support/attachments/")) << photoUrl.toStdString();
    // FF D8 FF are the first bytes of a JPEG file, so this is the picture itself and not an error
    // text.
    EXPECT_TRUE(get(network, photoUrl).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(parseJson(get(network, base + "/support", "store-main"))
                  .toArray()
                  .at(0)
                  .toMap()
                  .value(QLatin1String("hasUnreadReply")),
              JsonValue(false));
    QNetworkRequest upload{QUrl(base + "/support/attachments")};
    upload.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
    // The demo's own photo serves as the upload, which spares the test a picture file. Its width
    // of 960 is expected in the answer.
    const QByteArray jpeg = get(network, photoUrl);
    const JsonObject stored = parseJson(finish(network.post(upload, jpeg))).toMap();
    const QString photoId = stored.value(QLatin1String("id")).toString();
    EXPECT_EQ(stored.value(QLatin1String("width")), JsonValue(960));
    // The request is used again with another content type: the same JPEG bytes announced as PNG
    // have to be refused.
    upload.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
    EXPECT_TRUE(finish(network.post(upload, jpeg)).contains("UNSUPPORTED_MEDIA_TYPE"));
    // Naming the photo's id ties the upload to this ticket. That has to come before the discard
    // below, which is expected to drop nothing because the photo now belongs to a message.
    const JsonObject opened =
        parseJson(post(network, base + "/support",
                       R"({"topicId":"bug.sync","subject":"Data is not syncing",)"
                       R"("body":"Since this morning.","context":{"route":"/support"},)"
                       R"("attachmentIds":[")" +
                           photoId.toUtf8() + R"("]})",
                       "store-main"))
            .toMap();
    const QString newTicket = opened.value(QLatin1String("id")).toString();
    ASSERT_FALSE(newTicket.isEmpty());
    EXPECT_TRUE(post(network, base + "/support/attachments/discard",
                     R"({"ids":[")" + photoId.toUtf8() + R"("]})", "store-main")
                    .contains(R"("discarded":0)"));
    EXPECT_TRUE(post(network, base + "/support/" + newTicket + "/messages",
                     R"({"body":"Still not syncing."})", "store-main")
                    .contains("Still not syncing."));
    // The close comes after the one reply, so the thread holds two messages: the body the ticket
    // was opened with and that reply. The message sent afterwards has to be refused.
    post(network, base + "/support/" + newTicket + "/close", {}, "store-main");
    const JsonObject closed =
        parseJson(get(network, base + "/support/" + newTicket, "store-main")).toMap();
    EXPECT_EQ(closed.value(QLatin1String("status")), JsonValue("CLOSED"));
    EXPECT_EQ(closed.value(QLatin1String("messages")).toArray().size(), 2);
    EXPECT_TRUE(post(network, base + "/support/" + newTicket + "/messages", R"({"body":"Hello?"})",
                     "store-main")
                    .contains("TICKET_CLOSED"));

    // Asks the process to end rather than killing it, so the exit status and code below show that
    // it shut down in an orderly way.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    // Read after the process has finished, when its output is complete. It has to name the address
    // and the sign-ins a person needs to try the demo shop.
    const QString output = server.readAllStandardOutput();
    EXPECT_TRUE(output.contains(base)) << output.toStdString();
    for (const char *email : {"owner@demo.corvanta.test", "admin@demo.corvanta.test",
                              "cashier@demo.corvanta.test", "stock@demo.corvanta.test"})
        EXPECT_TRUE(output.contains(email)) << output.toStdString();
}

// A shop day of the dev server at a time of its clock, with what the demo's own records of the day
// put in the drawers before the test moves any cash.
struct ShopDayCase
{
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores.
    const char *name;
    // The server's start time in UTC. The shop's day can be the next one already: 18:30 UTC is
    // 00:30 in the shop.
    QString clock;
    QDate shopDay;
    // Cash sales of the main store on that day, before the test sells; the market's are kept apart
    // below.
    double demoCashSales;
    double demoCashExpenses;
    double demoMarketCashSales;
};

// Holds no state of its own; the test body starts a new server for each case, so one case's cash
// cannot reach the other.
class DevServerShopDay : public ::testing::TestWithParam<ShopDayCase>
{
};

// One shop day gives one set of figures: the drawer counts the day's cash records, the demo's own
// included, and the sales list, the expense book and the reports add up the same records.
TEST_P(DevServerShopDay, TheDayCloseExpectsTheCashThatTheDayMovedInAndOutOfTheDrawer)
{
    const ShopDayCase &day = GetParam();
    QTemporaryDir folder;
    QProcess server;
    const QString base = startDevServer(server, folder, day.clock);
    ASSERT_FALSE(base.isEmpty());
    QNetworkAccessManager network;
    // Callers pass the fields without the outer braces, which are added here, so a sale can be put
    // together from pieces.
    const auto sell = [&](const QByteArray &store, const QByteArray &sale) {
        return post(network, base + "/sync", "{" + sale + "}", store);
    };
    // One line with a quantity of 1, so the price is also the sale's total. The piece ends without
    // a comma and has to be the last one in the object.
    const auto item = [](const char *product, double price) {
        return R"("items":[{"productId":")" + QByteArray(product) +
               R"(","quantity":1,"unitPrice":)" + QByteArray::number(price) + "}]";
    };
    // Sales: cash counts whole, a credit sale the cash paid at once, a card sale and a voided
    // cash sale nothing, another store's cash stays in its own drawer.
    sell("store-main",
         R"("offlineSyncId":"cash","paymentMethod":"CASH",)" + item("prod-rice", 395));
    // The sale's sync id is also its id on the server, which is why the void request can name it
    // in the path without reading the answer first.
    sell("store-main",
         R"("offlineSyncId":"voided","paymentMethod":"CASH",)" + item("prod-oil", 189));
    send(network, "PATCH", base + "/sales/voided/void", {}, "store-main");
    // Of the 245, the customer pays 100 at once. That 100 belongs under cashOnCredit; the other
    // 145 are owed and must not appear in the drawer.
    sell("store-main", R"("offlineSyncId":"credit","paymentMethod":"CREDIT",)"
                       R"("customerId":"cust-rahim","paymentDetails":{"cashReceived":100},)" +
                           item("prod-tea", 245));
    sell("store-main", R"("offlineSyncId":"card","paymentMethod":"CARD",)" + item("prod-oil", 189));
    sell("store-market",
         R"("offlineSyncId":"eggs","paymentMethod":"CASH",)" + item("prod-eggs", 150));
    // Dues paid in cash come in; those paid by wallet do not.
    post(network, base + "/customers/cust-karima/payments",
         R"({"amount":50,"paymentMethod":"CASH","offlineSyncId":"pay-1"})", "store-main");
    post(network, base + "/customers/cust-tanvir/payments",
         R"({"amount":25,"paymentMethod":"BKASH","offlineSyncId":"pay-2"})", "store-main");
    // Expenses of today go out, one deleted comes back, one of yesterday is not today's.
    const auto spend = [&](double amount, QDate on) {
        return parseJson(post(network, base + "/expenses",
                              R"({"categoryId":"cat-snacks","amount":)" +
                                  QByteArray::number(amount) + R"(,"expenseDate":")" +
                                  on.toString(Qt::ISODate).toUtf8() + R"("})",
                              "store-main"))
            .toMap()
            .value(QLatin1String("id"))
            .toString();
    };
    spend(80, day.shopDay);
    spend(30, day.shopDay.addDays(-1));
    // The inner call runs first and books 20, then the delete takes that expense away again. Of
    // the three expenses just the 80 stays on this day.
    send(network, "DELETE", base + "/expenses/" + spend(20, day.shopDay), {}, "store-main");
    // Purchases: the part paid in cash goes out; a deleted purchase's cash comes back.
    const auto buy = [&](const char *id, double paid) {
        post(network, base + "/stock-purchases",
             R"({"vendorName":"Karim Traders","paymentMethod":"CASH","paymentStatus":"PARTIAL",)"
             R"("paidAmount":)" +
                 QByteArray::number(paid) +
                 R"(,"items":[{"productId":"prod-rice","productName":"Miniket Rice 5 kg",)"
                 R"("quantity":2,"unitCost":340}],"offlineSyncId":")" +
                 id + R"("})",
             "store-main");
    };
    buy("buy-kept", 100);
    buy("buy-gone", 40);
    send(network, "DELETE", base + "/stock-purchases/buy-gone", {}, "store-main");

    const JsonObject breakdown = parseJson(get(network, base + "/day-close", "store-main"))
                                     .toMap()
                                     .value(QLatin1String("breakdown"))
                                     .toMap();
    // In the afternoon case the sales come to 790 + 395 = 1185; a voided sale still counted would
    // make it 1374. The expenses come to 470 + 80 = 550, and the purchases stay at 100, as the
    // deleted one's 40 is back.
    const std::pair<const char *, double> flows[] = {
        {"cashSales", day.demoCashSales + 395},
        {"cashOnCredit", 100},
        {"cashCollections", 50},
        {"cashExpenses", day.demoCashExpenses + 80},
        {"cashPurchases", 100},
    };
    // The amounts are whole numbers, so comparing doubles exactly is sound. The key is printed to
    // tell which flow failed.
    for (const auto &[key, amount] : flows)
        EXPECT_EQ(breakdown.value(QLatin1String(key)).toDouble(), amount) << key;
    // The eggs sold for 150 belong to this store: 300 + 150 = 450 in the afternoon case, 150 after
    // midnight.
    EXPECT_EQ(parseJson(get(network, base + "/day-close", "store-market"))
                  .toMap()
                  .value(QLatin1String("breakdown"))
                  .toMap()
                  .value(QLatin1String("cashSales"))
                  .toDouble(),
              day.demoMarketCashSales + 150);

    // The other screens of the day add up the same records.
    const QString today = day.shopDay.toString(Qt::ISODate);
    // The bounds name the shop's day although they end in Z. After midnight the server's clock is
    // at 18:30 UTC on 4 March, before the lower bound of 5 March if that were read as UTC, and the
    // day's sales still have to be found.
    const QString bounds = "from=" + today + "T00:00:00.000Z&to=" + today + "T23:59:59.999Z";
    const JsonObject report =
        parseJson(get(network, base + "/reports/summary?" + bounds, "store-main")).toMap();
    EXPECT_EQ(report.value(QLatin1String("totalExpenses")).toDouble(), day.demoCashExpenses + 80);
    EXPECT_EQ(parseJson(get(network, base + "/expenses/summary?" + bounds, "store-main"))
                  .toMap()
                  .value(QLatin1String("total"))
                  .toDouble(),
              day.demoCashExpenses + 80);
    // Added up from the single sales as a check on the day close. The status test leaves out the
    // voided sale and the method test the credit and card sales. The page limit of 50 has to cover
    // the whole day, or the sum would fall short.
    double listedCash = 0;
    const JsonArray listed =
        parseJson(get(network, base + "/sales?page=1&limit=50&" + bounds, "store-main"))
            .toMap()
            .value(QLatin1String("data"))
            .toArray();
    for (const JsonValue &each : listed) {
        const JsonObject sale = each.toMap();
        if (sale.value(QLatin1String("paymentMethod")) == JsonValue("CASH") &&
            sale.value(QLatin1String("status")) == JsonValue("COMPLETED"))
            listedCash += sale.value(QLatin1String("total")).toDouble();
    }
    EXPECT_EQ(listedCash, day.demoCashSales + 395);
    EXPECT_EQ(report.value(QLatin1String("saleCount")).toInteger(), listed.size() - 1)
        << "every sale listed but the voided one";

    // Worked out from the breakdown the server returned: 1185 in the afternoon case and 395 after
    // midnight, where the demo's 790 of sales belong to the day before. The count sent is 5 lower,
    // so the difference has to be -5; a shortage is negative.
    const double expected = expectedCash(breakdown, 500);
    const JsonObject close = parseJson(post(network, base + "/day-close",
                                            R"({"openingFloat":500,"countedCash":)" +
                                                QByteArray::number(expected - 5) + "}",
                                            "store-main"))
                                 .toMap();
    EXPECT_EQ(close.value(QLatin1String("expectedCash")).toDouble(), expected);
    EXPECT_EQ(close.value(QLatin1String("difference")).toDouble(), -5);
    // The request named no date, so the server has to take the shop's day from its own clock.
    // After midnight that is 5 March, while the UTC date is still 4 March.
    EXPECT_EQ(close.value(QLatin1String("businessDate")), JsonValue(today));
    // Asks once more to see that the close was stored and not just answered.
    EXPECT_EQ(parseJson(get(network, base + "/day-close", "store-main"))
                  .toMap()
                  .value(QLatin1String("close"))
                  .toMap()
                  .value(QLatin1String("countedCash"))
                  .toDouble(),
              expected - 5);
    EXPECT_TRUE(parseJson(get(network, base + "/day-close", "store-market"))
                    .toMap()
                    .value(QLatin1String("close"))
                    .isNull())
        << "the other store's day is still open";
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
}

// The demo's own records: a cash sale of rice an hour before the clock and one of eggs two hours
// before it, tea and fuel paid for at the clock's time. At 14:00 on the shop's clock they fall on
// that day; at 00:30 the sales fall on the day before, while the UTC date is still that day too.
INSTANTIATE_TEST_SUITE_P(
    ShopClock, DevServerShopDay,
    ::testing::Values(ShopDayCase{"Afternoon", kShopAfternoon, QDate(2025, 3, 5), 790, 470, 300},
                      ShopDayCase{"AfterMidnight", QStringLiteral("2025-03-04T18:30:00Z"),
                                  QDate(2025, 3, 5), 0, 470, 0}),
    [](const ::testing::TestParamInfo<ShopDayCase> &shopDay) {
        // Gives the cases readable names, ending in Afternoon and AfterMidnight instead of 0 and
        // 1.
        return std::string(shopDay.param.name);
    });

// The demo shop outlives a restart of the dev server: what the program changed is there again,
// and its session still holds; a start afresh begins with the demo shop as it comes. The file
// keeps neither passwords nor session tokens.
TEST(DevServer, KeepsItsShopAcrossARestartUnlessToldToStartAfresh)
{
    // One folder for the four starts of this test, as the server's data in it is what carries
    // over. Each server has to finish before the next one starts on the same files.
    QTemporaryDir folder;
    QNetworkAccessManager network;
    const auto restart = [&](QProcess &server, const QStringList &more = {}) {
        return startDevServer(server, folder, kShopAfternoon, more);
    };
    // Declared outside the blocks because the later servers are asked with the token of the first
    // one.
    QString token;
    {
        QProcess server;
        const QString base = restart(server);
        ASSERT_FALSE(base.isEmpty());
        token = signIn(network, base, "owner@demo.corvanta.test");
        // Takes two of the 40 bags of rice, which leaves the 38 that the next start has to show.
        post(network, base + "/sync",
             R"({"offlineSyncId":"kept","paymentMethod":"CASH",)"
             R"("items":[{"productId":"prod-rice","quantity":2,"unitPrice":395}]})",
             "store-main");
        post(network, base + "/expenses",
             R"({"categoryId":"cat-snacks","amount":45,"offlineSyncId":"exp-kept"})", "store-main");
        server.terminate();
        ASSERT_TRUE(server.waitForFinished(10000));
    }
    QFile saved(folder.filePath("demo-shop.json"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Read after the server has finished, so this is the file as the next start finds it. Both
    // searches look for the plain text.
    const QByteArray file = saved.readAll();
    EXPECT_FALSE(file.contains("demo1234")) << "no password in the file";
    EXPECT_FALSE(file.contains(token.toUtf8())) << "no session token in the file";

    // Three figures that the first run changed: the number of sales, the stock of rice and the
    // number of expenses. The demo shop as it comes gives 4, 40 and 6.
    const auto shopNow = [&](const QString &base) {
        const JsonObject sales =
            parseJson(get(network, base + "/sales?page=1&limit=50", "store-main")).toMap();
        const double rice = parseJson(get(network, base + "/products/prod-rice", "store-main"))
                                .toMap()
                                .value(QLatin1String("stock"))
                                .toDouble();
        const JsonObject expenses =
            parseJson(get(network, base + "/expenses/summary", "store-main")).toMap();
        return std::tuple{sales.value(QLatin1String("total")).toInteger(), rice,
                          expenses.value(QLatin1String("count")).toInteger()};
    };
    {
        QProcess server;
        const QString base = restart(server);
        ASSERT_FALSE(base.isEmpty());
        EXPECT_EQ(shopNow(base), std::tuple(qint64(5), 38.0, qint64(7)))
            << "the sale, the stock it took and the expense are there again";
        EXPECT_TRUE(get(network, base + "/users/me", {}, token).contains("owner@demo"))
            << "the session holds";
        // The sale is the same as in the first run, so the known receipt number has to come back;
        // a new one would mean that the sync ids were lost with the restart.
        EXPECT_TRUE(post(network, base + "/sync",
                         R"({"offlineSyncId":"kept","paymentMethod":"CASH",)"
                         R"("items":[{"productId":"prod-rice","quantity":2,"unitPrice":395}]})",
                         "store-main")
                        .contains(R"("receiptNumber":"R-000001")"))
            << "a sale sent again is known by its sync id";
        EXPECT_FALSE(signIn(network, base, "owner@demo.corvanta.test").isEmpty());
        server.terminate();
        ASSERT_TRUE(server.waitForFinished(10000));
        // The server says at its start that it took up the saved shop; the text is read once the
        // process has ended.
        EXPECT_TRUE(server.readAllStandardOutput().contains("as it was left"));
    }
    {
        QProcess server;
        const QString base = restart(server, {"--fresh"});
        ASSERT_FALSE(base.isEmpty());
        // The original figures are back although the saved file lay in the folder, and the token
        // that held across the restart is refused from here on.
        EXPECT_EQ(shopNow(base), std::tuple(qint64(4), 40.0, qint64(6)));
        EXPECT_TRUE(get(network, base + "/users/me", {}, token).contains("UNAUTHORIZED"));
        server.terminate();
        ASSERT_TRUE(server.waitForFinished(10000));
    }
    // A file that does not read is set aside, and a new shop starts.
    QFile broken(folder.filePath("demo-shop.json"));
    // Truncating drops the saved shop before the broken text goes in. The file has to be closed
    // before the server starts, or the text might still sit in the buffer and not on disk.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{not json");
    broken.close();
    QProcess server;
    const QString base = restart(server);
    ASSERT_FALSE(base.isEmpty());
    // Four sales are those of a new demo shop. The unreadable file has to remain under its new
    // name, so that its contents are not lost.
    EXPECT_EQ(std::get<0>(shopNow(base)), 4);
    EXPECT_TRUE(QFile::exists(folder.filePath("demo-shop.json.unreadable")));
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
}

// A sale rung up before midnight and sent after it keeps the moment it was made: its time in the
// sales list, and its shop day in the day close.
TEST(DevServer, ASaleKeepsTheMomentTheTillMadeIt)
{
    QTemporaryDir folder;
    QProcess server;
    const QString base = startDevServer(server, folder);
    ASSERT_FALSE(base.isEmpty());
    QNetworkAccessManager network;
    // Names the day in the request, so both days can be read although the server's clock stays on
    // 5 March.
    const auto cashOf = [&](const char *day) {
        return parseJson(get(network, base + "/day-close?businessDate=" + day, "store-main"))
            .toMap()
            .value(QLatin1String("breakdown"))
            .toMap()
            .value(QLatin1String("cashSales"))
            .toDouble();
    };
    // Both days are read before the sale is sent, so the checks compare changes: the 4th has to
    // gain 395 and the 5th nothing.
    const double yesterday = cashOf("2025-03-04");
    const double today = cashOf("2025-03-05");
    // The time is the shop's own clock reading although it ends in Z. Taken as UTC and moved on by
    // six hours it would be 05:59:58 on the 5th, and the sale would count for the wrong day.
    post(network, base + "/sync",
         R"({"offlineSyncId":"late","paymentMethod":"CASH","createdAt":"2025-03-04T23:59:58.000Z",)"
         R"("items":[{"productId":"prod-rice","quantity":1,"unitPrice":395}]})",
         "store-main");
    const JsonArray sales = parseJson(get(network, base + "/sales?page=1&limit=50", "store-main"))
                                .toMap()
                                .value(QLatin1String("data"))
                                .toArray();
    // Stays empty when the sale is not in the list, and an empty optional equals no value, so a
    // missing sale fails the check below as well.
    std::optional<JsonValue> madeAt;
    for (const JsonValue &sale : sales) {
        if (sale.toMap().value(QLatin1String("id")) == JsonValue("late"))
            madeAt = sale.toMap().value(QLatin1String("createdAt"));
    }
    EXPECT_EQ(madeAt, JsonValue("2025-03-04T23:59:58.000Z"));
    EXPECT_EQ(cashOf("2025-03-04"), yesterday + 395);
    EXPECT_EQ(cashOf("2025-03-05"), today);
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
}

TEST(DevServer, RefusesAPortThatIsNotOne)
{
    QProcess server;
    // The word "http" stands where a number belongs. The process has to end by itself within the
    // wait, without being asked to, and report the bad argument through its exit code of 2.
    server.start(CORVANTA_DEVSERVER_PATH, {"--port", "http"});
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 2);
}

} // namespace
