/*
 * Checks which paths a role gets in the bottom bar and in its "more" sheet, and which label and
 * link target a breadcrumb segment gets. Both tests are tables: a row holds the input and the
 * expected result, and the loop names the row through SCOPED_TRACE, so that a failure tells which
 * row broke.
 */
#include "core/layout/top_bar.h"

#include "core/i18n/translator.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// Keeps the order of the items, so the comparisons check the sequence of the entries as well as
// their presence.
QStringList pathsOf(const QList<NavItem> &items)
{
    QStringList paths;
    for (const NavItem &item : items)
        paths.append(item.path);
    return paths;
}

} // namespace

TEST(BottomNavigation, BarAndMoreSheetByRole)
{
    const struct
    {
        const char *role;
        QStringList bar;
        QStringList more;
    } cases[] = {
        {"CASHIER", {"/home", "/pos"}, {"/sales", "/purchases", "/customers", "/profile"}},
        {"STOCK_MANAGER",
         {"/home", "/inventory", "/products"},
         {"/market-prices", "/custom-barcodes", "/promotions", "/purchases", "/suppliers",
          "/profile"}},
        {"OWNER",
         {"/home", "/pos", "/inventory", "/products"},
         {"/sales", "/market-prices", "/custom-barcodes", "/promotions", "/reports", "/expenses",
          "/purchases", "/suppliers", "/customers", "/activity", "/settings"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        const QStringList roles{QString::fromLatin1(c.role)};
        EXPECT_EQ(pathsOf(bottomNavItems(roles)), c.bar);
        EXPECT_EQ(pathsOf(moreMenuItems(roles)), c.more);
    }
}

TEST(Breadcrumbs, LabelsAndTargetsOfSegments)
{
    const Translator translator;
    // An id takes its label from the section before it: a receipt after sales, a product after
    // products, plain details after customers. The product's target is "/products" rather than the
    // path up to the id.
    const struct
    {
        const char *location;
        int index;
        QString label;
        const char *target;
    } cases[] = {
        {"/home", 0, translator.tr(QStringLiteral("nav.home")), "/home"},
        {"/sales/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11", 1,
         translator.tr(QStringLiteral("sales.receipt")),
         "/sales/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11"},
        {"/products/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11/edit", 1,
         translator.tr(QStringLiteral("inventory.product")), "/products"},
        {"/customers/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11", 1,
         translator.tr(QStringLiteral("common.details")),
         "/customers/8f14e45f-ceea-467a-9f0e-0b3a7f4e2c11"},
        {"/settings/section", 1, QStringLiteral("Section"), "/settings/section"},
        {"/settings/backup", 1, QStringLiteral("Backup"), "/settings/backup"},
        {"/settings/profile", 1, translator.tr(QStringLiteral("settings.profile")),
         "/settings/profile"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        // Skipping empty parts drops the empty string before the leading slash, so
        // "/settings/backup" gives {"settings", "backup"} and index 1 is "backup".
        const QStringList segments =
            QString::fromLatin1(c.location).split(u'/', Qt::SkipEmptyParts);
        EXPECT_EQ(Topbar::labelForSegment(translator, segments, c.index), c.label);
        EXPECT_EQ(Topbar::targetPathFor(segments, c.index), QString::fromLatin1(c.target));
    }
}
