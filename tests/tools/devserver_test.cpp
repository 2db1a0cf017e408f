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

using namespace corvanta;

namespace {

QByteArray finish(QNetworkReply *started)
{
    std::unique_ptr<QNetworkReply> reply(started);
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        return "timed out";
    return reply->readAll();
}

QByteArray post(QNetworkAccessManager &network, const QString &url, const QByteArray &body,
                const QByteArray &storeId)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("x-store-id", storeId);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return finish(network.post(request, body));
}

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
    const QByteArray body = R"({"email":")" + email.toUtf8() + R"(","password":"demo1234"})";
    const JsonObject session = parseJson(finish(network.post(request, body))).toMap();
    return session.value(QLatin1String("token")).toString();
}

TEST(DevServer, ServesTheDemoShopOnThePortItWritesAndStopsOnTerminate)
{
    QTemporaryDir folder;
    const QString portFile = folder.filePath("port");
    QProcess server;
    server.start(CORVANTA_DEVSERVER_PATH, {"--port-file", portFile});
    ASSERT_TRUE(server.waitForStarted());
    QString port;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(portFile);
            port = file.open(QIODevice::ReadOnly) ? QString(file.readAll()).trimmed() : QString();
            return !port.isEmpty();
        },
        10000));
    const QString base = "http://127.0.0.1:" + port + "/api";

    QNetworkAccessManager network;
    EXPECT_TRUE(get(network, base + "/users/me").contains("UNAUTHORIZED"));
    const QString ownerToken = signIn(network, base, "owner@demo.corvanta.test");
    const JsonObject me = parseJson(get(network, base + "/users/me", {}, ownerToken)).toMap();
    // The shapes the session reads.
    const UserInfo owner = UserInfo::fromJson(me.value(QLatin1String("user")).toMap());
    EXPECT_EQ(owner.role, Role::owner);
    EXPECT_EQ(owner.organizationCurrency, QString("BDT"));
    EXPECT_TRUE(owner.organizationTax);
    const QList<JsonObject> stores = JsonReader::objects(me, "stores");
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
    EXPECT_EQ(page.value(QLatin1String("total")).toInteger(), 1);
    EXPECT_EQ(page.value(QLatin1String("data")).toArray().at(0).toMap().value(QLatin1String("id")),
              JsonValue("prod-tea"));
    const JsonObject feed =
        parseJson(get(network, base + "/products/sync", "store-market")).toMap();
    EXPECT_EQ(feed.value(QLatin1String("changed")).toArray().size(), 2);
    const QString cursorId =
        feed.value(QLatin1String("cursor")).toMap().value(QLatin1String("id")).toString();
    const JsonObject caughtUp =
        parseJson(get(network, base + "/products/sync?cursorId=" + cursorId, "store-market"))
            .toMap();
    EXPECT_TRUE(caughtUp.value(QLatin1String("changed")).toArray().isEmpty());
    EXPECT_TRUE(get(network, base + "/products/by-barcode/8901234567817", "store-main")
                    .contains(R"("id":"prod-tea")"));
    EXPECT_TRUE(get(network, base + "/products/by-barcode/8901234567817", "store-market")
                    .contains("PRODUCT_NOT_FOUND"));

    // What the till asks: suggestions and a link for an unknown code, the sales outbox (a resend
    // gets the same receipt), customers and the day close.
    const JsonArray suggestions =
        parseJson(get(network, base + "/products/smart-suggestions?barcode=8901999", "store-main"))
            .toArray();
    ASSERT_EQ(suggestions.size(), 4);
    EXPECT_EQ(suggestions.at(0).toMap().value(QLatin1String("id")), JsonValue("prod-tea"));
    EXPECT_EQ(suggestions.at(3).toMap().value(QLatin1String("id")), JsonValue("prod-lentils"))
        << "products whose barcode shares the code's first four characters come first";
    EXPECT_TRUE(post(network, base + "/products/prod-oil/barcodes",
                     R"({"barcode":"LINK-42","isPrimary":true,"label":"Lot Jan 2025"})",
                     "store-main")
                    .contains("LINK-42"));
    EXPECT_TRUE(get(network, base + "/products/by-barcode/link-42", "store-main")
                    .contains(R"("id":"prod-oil")"));
    // The catalogue's writes: a created product reaches the change feed of its store, a scanned
    // code of the shop is known to the lookup, a damage takes decimals off a loose good.
    const QString before = parseJson(get(network, base + "/products/sync", "store-main"))
                               .toMap()
                               .value(QLatin1String("cursor"))
                               .toMap()
                               .value(QLatin1String("id"))
                               .toString();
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
    ASSERT_EQ(newer.size(), 1);
    EXPECT_EQ(newer.at(0).toMap().value(QLatin1String("name")), JsonValue("Mango Juice"));
    EXPECT_TRUE(get(network, base + "/products/lookup/4006381333931", "store-main")
                    .contains(R"("source":"local_store")"));
    const JsonObject damaged =
        parseJson(post(network, base + "/products/prod-lentils/stock-adjustment",
                       R"({"delta":-0.3,"type":"DAMAGE"})", "store-main"))
            .toMap();
    EXPECT_EQ(damaged.value(QLatin1String("product")).toMap().value(QLatin1String("stock")),
              JsonValue(55.2));
    const JsonObject outPage =
        parseJson(get(network, base + "/products?stockStatus=out&page=1&limit=20", "store-main"))
            .toMap();
    EXPECT_EQ(outPage.value(QLatin1String("total")).toInteger(), 0);

    const QByteArray sale = R"({"offlineSyncId":"sync-1","paymentMethod":"CASH","total":395,)"
                            R"("items":[{"productId":"prod-rice","quantity":1}]})";
    const QByteArray first = post(network, base + "/sync", sale, "store-main");
    EXPECT_TRUE(first.contains(R"("receiptNumber":"R-000001")")) << first.constData();
    EXPECT_EQ(post(network, base + "/sync", sale, "store-main"), first);
    // The sale lowered the stock the catalogue serves, once however often it was sent.
    EXPECT_EQ(parseJson(get(network, base + "/products/prod-rice", "store-main"))
                  .toMap()
                  .value(QLatin1String("stock")),
              JsonValue(39));
    EXPECT_TRUE(get(network, base + "/customers?search=rahim", "store-main").contains("Rahim"));
    // The expense book: the active categories (all with includeArchived), an expense taken once
    // per offline sync id, and the list and totals that follow it.
    EXPECT_EQ(parseJson(get(network, base + "/expense-categories", "store-main")).toArray().size(),
              5);
    EXPECT_EQ(
        parseJson(get(network, base + "/expense-categories?includeArchived=true", "store-main"))
            .toArray()
            .size(),
        6);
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
    const JsonObject day =
        parseJson(get(network, base + "/day-close?businessDate=2025-01-01", "store-main")).toMap();
    EXPECT_EQ(day.value(QLatin1String("breakdown")).toMap().value(QLatin1String("cashSales")),
              JsonValue(395));
    EXPECT_TRUE(post(network, base + "/day-close",
                     R"({"businessDate":"2025-01-01","openingFloat":100,"countedCash":495})",
                     "store-main")
                    .contains(R"("difference":0)"));

    // A purchase raises the stock that the catalogue and its change feed serve, once per offline
    // sync id; its part payment leaves it partly paid and due; bulk pay settles what is owed.
    const JsonObject mainCursor = parseJson(get(network, base + "/products/sync", "store-main"))
                                      .toMap()
                                      .value(QLatin1String("cursor"))
                                      .toMap();
    const QString fromCursor =
        "/products/sync?cursorId=" + mainCursor.value(QLatin1String("id")).toString() +
        "&cursorUpdatedAt=" + mainCursor.value(QLatin1String("updatedAt")).toString();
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
    EXPECT_EQ(changed.at(0).toMap().value(QLatin1String("stock")), JsonValue(13.5));
    EXPECT_EQ(changed.at(0).toMap().value(QLatin1String("costPrice")), JsonValue(220.2));
    const JsonObject bought =
        parseJson(get(network, base + "/stock-purchases/buy-1", "store-main")).toMap();
    EXPECT_EQ(bought.value(QLatin1String("totalAmount")), JsonValue(330.3));
    EXPECT_EQ(bought.value(QLatin1String("paymentStatus")), JsonValue("PARTIAL"));
    EXPECT_TRUE(get(network, base + "/suppliers", "store-main").contains(R"("name":"New Vendor")"));
    const JsonObject due =
        parseJson(get(network, base + "/stock-purchases?due=true&limit=2", "store-main")).toMap();
    EXPECT_EQ(due.value(QLatin1String("total")).toInteger(), 3);
    EXPECT_TRUE(post(network, base + "/stock-purchases/payments/bulk",
                     R"({"purchaseIds":["buy-1","pur-1003"],"paymentMethod":"CASH"})", "store-main")
                    .contains(R"("paidCount":2)"));
    EXPECT_TRUE(get(network, base + "/stock-purchases/summary", "store-main")
                    .contains(R"("outstandingTotal":1900)"));

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    const QString output = server.readAllStandardOutput();
    EXPECT_TRUE(output.contains(base)) << output.toStdString();
    for (const char *email : {"owner@demo.corvanta.test", "admin@demo.corvanta.test",
                              "cashier@demo.corvanta.test", "stock@demo.corvanta.test"})
        EXPECT_TRUE(output.contains(email)) << output.toStdString();
}

TEST(DevServer, RefusesAPortThatIsNotOne)
{
    QProcess server;
    server.start(CORVANTA_DEVSERVER_PATH, {"--port", "http"});
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 2);
}

} // namespace
