/*
 * Builds the demo organisation's fixed JSON records in the constructor, then wires a running shop
 * onto a FakeBackend in install(). The records that change live in objects created by each
 * install() call, starting with a catalogue filled from the product list. Those objects are handed
 * to one another: a voided sale moves stock, the reports get the ledger and the totals of expenses
 * and purchases, and the cash drawer gets its sources from four books. The order of the steps in
 * install() matters, because routes are registered and results passed on as it goes.
 */
#include "demo_shop.h"

#include "demo_cash_drawer.h"
#include "demo_catalog.h"
#include "demo_customers.h"
#include "demo_expenses.h"
#include "demo_purchases.h"
#include "demo_reports.h"
#include "demo_sales.h"
#include "demo_support.h"
#include "demo_till.h"

#include "fake_backend/fake_backend.h"

#include <QJsonDocument>

namespace corvanta::fake {

namespace {

// Compact JSON text of an array or an object. Whatever is not an array goes through toObject(), so
// a plain number, text or null comes out as an empty object and not as its value.
QByteArray jsonBytes(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QJsonObject store(const QString &id, const QString &name, const QString &address,
                  const QString &phone)
{
    return {{"id", id},
            {"name", name},
            {"address", address},
            {"phone", phone},
            {"quickSaleEnabled", true}};
}

// A full product record in which some fields follow from others: the SKU is the id in capitals
// ("prod-rice" gives "PROD-RICE"), an empty barcode becomes null, and only the unit "kg" makes a
// loose good. The promotion and the custom barcode start unset; onPromotion() and customBarcoded()
// change them afterwards.
QJsonObject product(const QString &id, const QString &storeId, const QString &name,
                    const QString &barcode, const QString &unit, double cost, double price,
                    double stock)
{
    const QString created = QStringLiteral("2024-01-15T09:00:00.000Z");
    return {{"id", id},
            {"storeId", storeId},
            {"name", name},
            {"sku", id.toUpper()},
            {"barcode", barcode.isEmpty() ? QJsonValue() : QJsonValue(barcode)},
            {"category", "Groceries"},
            {"brand", QJsonValue()},
            {"costPrice", cost},
            {"sellingPrice", price},
            {"promoPrice", QJsonValue()},
            {"promoStartsAt", QJsonValue()},
            {"promoEndsAt", QJsonValue()},
            {"stock", stock},
            {"lowStockThreshold", 5},
            {"unit", unit},
            {"isActive", true},
            {"createdAt", created},
            {"updatedAt", created},
            {"isCustomBarcode", false},
            {"isLooseGood", unit == QLatin1String("kg")},
            {"taxRate", QJsonValue()},
            {"imageUrl", QJsonValue()}};
}

// The product with a promotion price, running from `startsAt` to `endsAt` (null for no bound).
QJsonObject onPromotion(QJsonObject product, double price, const QJsonValue &startsAt,
                        const QJsonValue &endsAt)
{
    // The product came by value, so these inserts overwrite the nulls from product() in a copy and
    // the caller's object stays as it was.
    product.insert(QLatin1String("promoPrice"), price);
    product.insert(QLatin1String("promoStartsAt"), startsAt);
    product.insert(QLatin1String("promoEndsAt"), endsAt);
    return product;
}

// A product that carries a barcode of the shop's own making.
QJsonObject customBarcoded(QJsonObject product)
{
    product.insert(QLatin1String("isCustomBarcode"), true);
    return product;
}

// A second code of the tea, printed on its carton.
QJsonObject teaCartonBarcode()
{
    return {{"id", "bc-tea-carton"},   {"productId", "prod-tea"},
            {"storeId", "store-main"}, {"barcode", "18901234567814"},
            {"label", "Carton of 12"}, {"isPrimary", false},
            {"isGenerated", false},    {"createdAt", "2024-01-15T09:00:00.000Z"}};
}

} // namespace

DemoShop::DemoShop(DemoClock clock)
    : _clock(std::move(clock))
{
    const QJsonObject tax{{"enabled", true},
                          {"taxId", "VAT-000123"},
                          {"defaultRate", 5.0},
                          {"pricesIncludeTax", true},
                          {"label", "VAT"},
                          {"idLabel", "BIN"},
                          {"rates", QJsonArray{0, 5, 7.5, 15}},
                          {"standardRate", 15}};
    _owner = {{"id", "user-owner"},
              {"name", "Demo Owner"},
              {"email", "owner@demo.corvanta.test"},
              {"role", "OWNER"},
              {"roles", QJsonArray{"OWNER"}},
              {"organizationId", "org-demo"},
              {"assignedStoreId", QJsonValue()},
              {"language", "EN"},
              {"country", "BD"},
              {"organizationTimezone", "Asia/Dhaka"},
              {"organizationCurrency", "BDT"},
              {"organizationCountry", "BD"},
              {"organizationName", "Demo Shop"},
              {"organizationTax", tax},
              {"hasSecurityPin", false}};
    _stores = {store("store-main", "Main Street", "12 Main Street", "+8801700000001"),
               store("store-market", "Market Hall", "Stall 4, Market Hall", "+8801700000002")};
    // The two promotions cover both open ends: tea has 229 against its usual 245, with a start and
    // no end, and sugar has 129 against 135, with an end and no start.
    _products = {
        product("prod-rice", "store-main", "Miniket Rice 5 kg", "8901234567890", "pcs", 340, 395,
                40),
        product("prod-oil", "store-main", "Soybean Oil 1 l", "8901234567807", "pcs", 165, 189, 24),
        onPromotion(product("prod-tea", "store-main", "Black Tea 400 g", "8901234567817", "pcs",
                            210, 245, 12),
                    229, "2024-01-01T00:00:00.000Z", QJsonValue()),
        customBarcoded(product("prod-lentils", "store-main", "Red Lentils", "200000000901", "kg",
                               98, 120, 55.5)),
        product("prod-potato", "store-main", "Potatoes", "", "kg", 32, 40, 120),
        onPromotion(product("prod-sugar", "store-main", "White Sugar", "", "kg", 118, 135, 42.75),
                    129, QJsonValue(), "2099-12-31T23:59:59.999Z"),
        product("prod-eggs", "store-market", "Eggs (dozen)", "8901234567824", "pcs", 130, 150, 30),
        product("prod-onion", "store-market", "Onions", "", "kg", 45, 60, 80.25),
    };
}

void DemoShop::install(FakeBackend &backend) const
{
    backend.on("GET", "/maintenance",
               FakeResponse::json(jsonBytes(QJsonObject{{"maintenance", false}})));
    // Shared ownership, because the catalogue must outlive this call: the void hook below keeps a
    // pointer to it and runs when a sale is voided later.
    const auto catalog = std::make_shared<DemoCatalog>(_products);
    catalog->barcodes[QStringLiteral("prod-tea")].append(teaCartonBarcode());
    const DemoCustomers customers(_clock);
    customers.install(backend);
    // The till's fixed paths first: the catalogue's "/products/:id" would take them.
    const DemoSalesLedger ledger(_clock);
    // The hook takes the catalogue's mutex itself before it touches stock. The +1 is the
    // direction: the sale's lines go back into the stock of the store named in the sale.
    ledger.onVoid([catalog](const QJsonObject &sale) {
        QMutexLocker lock(&catalog->mutex);
        catalog->moveStock(sale[QLatin1String("storeId")].toString(),
                           sale[QLatin1String("items")].toArray(), +1);
    });
    ledger.install(backend);
    const DemoExpenses expenses(QStringLiteral("store-main"), _clock);
    expenses.install(backend);
    const DemoCashDrawer drawer;
    installDemoTill(backend, catalog, customers, ledger, drawer, _clock);
    installDemoCatalog(backend, catalog);
    // Purchases come before the reports, since the book returned here supplies both the totals
    // passed to them and a cash source added below.
    const DemoPurchaseBook purchases = installDemoPurchases(backend, catalog, _clock);
    installDemoReports(backend, ledger, _clock, expenses.totals(), purchases.totals);
    // One shop day's cash is what that day's records moved, whichever screen lists them.
    for (const CashSource &source :
         {ledger.cash(), customers.cash(), expenses.cash(), purchases.cash})
        drawer.addSource(source);
    DemoSupport().install(backend);
}

} // namespace corvanta::fake
