#include "core/router/route_access.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

const QString owner = QStringLiteral("OWNER");
const QString admin = QStringLiteral("ADMIN");
const QString cashier = QStringLiteral("CASHIER");
const QString stock = QStringLiteral("STOCK_MANAGER");
const QString superAdmin = QStringLiteral("SUPER_ADMIN");

} // namespace

// Which role may open which part, for every row of the table and every role alone.
TEST(RouteAccess, EveryPartForEveryRole)
{
    const struct
    {
        const char *path;
        bool owner, admin, cashier, stock;
    } cases[] = {
        {"/home", true, true, true, true},
        {"/pos", true, true, true, false},
        {"/sales", true, true, true, false},
        {"/customers", true, true, true, false},
        {"/products", true, true, false, true},
        {"/inventory", true, true, false, true},
        {"/custom-barcodes", true, true, false, true},
        {"/market-prices", true, true, false, true},
        {"/promotions", true, true, false, true},
        {"/purchases", true, true, true, true},
        {"/suppliers", true, true, false, true},
        {"/reports", true, true, false, false},
        {"/expenses", true, true, false, false},
        {"/activity", true, true, false, false},
        {"/settings", true, true, false, false},
        {"/profile", false, true, true, true},
        {"/support", true, true, true, true},
    };
    ASSERT_EQ(routeAccessTable().size(), std::size(cases));
    for (qsizetype row = 0; row < routeAccessTable().size(); ++row) {
        const auto &c = cases[row];
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(routeAccessTable().at(row).path, path);
        EXPECT_EQ(canAccessRoute(path, {owner}), c.owner);
        EXPECT_EQ(canAccessRoute(path, {admin}), c.admin);
        EXPECT_EQ(canAccessRoute(path, {cashier}), c.cashier);
        EXPECT_EQ(canAccessRoute(path, {stock}), c.stock);
        EXPECT_FALSE(canAccessRoute(path, {superAdmin}));
        EXPECT_FALSE(canAccessRoute(path, {}));
    }
}

TEST(RouteAccess, RowGoverningALocation)
{
    const struct
    {
        const char *location;
        QStringList roles;
        bool allowed;
    } cases[] = {
        // A deeper path is governed by its row.
        {"/settings/section/devices", {cashier}, false},
        {"/settings/section/devices", {admin}, true},
        {"/purchases/p1/pay", {stock}, true},
        // Everything under "/purchases" is open to cashiers; its screens decide what they may do.
        {"/purchases/p1/pay", {cashier}, true},
        {"/purchases/new?productId=p1", {cashier}, true},
        {"/purchases/new", {superAdmin}, false},
        {"/sales/s1", {stock}, false},
        // Only whole segments match: these begin with a row's letters and no row governs them.
        {"/productsX", {cashier}, true},
        {"/pos-old", {stock}, true},
        {"/unknown", {}, true},
        {"/", {}, true},
        // The query is no way around a row.
        {"/reports?dayClose=open", {cashier}, false},
        {"/reports#top", {cashier}, false},
        {"/reports?dayClose=open", {owner}, true},
        // Any one of several roles opens it; role texts compare exactly.
        {"/reports", {cashier, admin}, true},
        {"/reports", {QStringLiteral("owner")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.location) + " " + c.roles.join(u',').toStdString());
        EXPECT_EQ(canAccessRoute(QString::fromLatin1(c.location), c.roles), c.allowed);
    }
}

TEST(RouteAccess, LandingAndFallbackPages)
{
    const struct
    {
        QStringList roles;
        const char *landing;
        const char *fallback;
    } cases[] = {
        {{owner}, "/home", "/pos"},
        {{admin}, "/home", "/pos"},
        // The table opens "/home" to cashiers, yet they land on the till.
        {{cashier}, "/pos", "/pos"},
        {{stock}, "/products", "/products"},
        {{superAdmin}, "/profile", "/profile"},
        {{}, "/profile", "/profile"},
        {{cashier, stock}, "/pos", "/pos"},
        {{stock, owner}, "/home", "/pos"},
        {{superAdmin, stock}, "/products", "/products"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.roles.join(u',').toStdString());
        EXPECT_EQ(landingPathForRole(c.roles), QString::fromLatin1(c.landing));
        EXPECT_EQ(fallbackPathForRole(c.roles), QString::fromLatin1(c.fallback));
    }
}
