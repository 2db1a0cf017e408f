/*
 * Pins down the layout tables and the functions that read them: id checks, lookup by id, row
 * height, product view, column count and the split between cart and products. The expected numbers
 * follow from the table entries, so a changed entry will usually need a changed case here. Unknown
 * ids and widths that are negative or not a number are covered as well.
 */
#include "core/services/pos_layout.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvanta;

namespace {

// Takes either table, since it only needs entries with an id, and keeps their order so that the
// order can be compared too.
QStringList idsOf(const auto &specs)
{
    QStringList ids;
    for (const auto &spec : specs)
        ids << spec.id;
    return ids;
}

} // namespace

TEST(PosLayout, TablesHoldTheLayoutsInOfferOrder)
{
    EXPECT_EQ(idsOf(kPosLayouts()), QStringList({"grid", "counter", "cart", "big", "shop"}));
    EXPECT_EQ(idsOf(kMobileLayouts()), QStringList({"bar", "drawer"}));

    const PosLayoutSpec &cart = posLayoutSpec("cart");
    EXPECT_EQ(cart.navStyle, "rail");
    EXPECT_EQ(cart.productView, "compact");
    EXPECT_EQ(cart.mobileProductView, "compact");
    ASSERT_EQ(cart.columns.size(), 4);
    EXPECT_EQ(cart.columns[1].minWidth, 900);
    EXPECT_EQ(cart.columns[1].columns, 3);
    EXPECT_EQ(cart.rowHeight, 98);
    EXPECT_EQ(cart.mobileRowHeight, 96);
    EXPECT_EQ(cart.cartSide, "right");
    EXPECT_EQ(cart.cartWidth, 0);
    EXPECT_EQ(cart.cartMaxPercent, 0);
    EXPECT_EQ(cart.cartPercent, 55);
    EXPECT_EQ(cart.cartMinWidth, 420);
    EXPECT_EQ(cart.productsMinWidth, 340);
    EXPECT_EQ(cart.cartDensity, "wide");
    EXPECT_EQ(cart.shortcutsBar, "full");

    const PosLayoutSpec &counter = posLayoutSpec("counter");
    EXPECT_EQ(counter.navStyle, "slim");
    EXPECT_EQ(counter.cartWidth, 480);
    EXPECT_EQ(counter.cartMaxPercent, 50);
    EXPECT_EQ(posLayoutSpec("big").cartSide, "bottom");
    EXPECT_EQ(posLayoutSpec("big").shortcutsBar, "none");
    EXPECT_EQ(posLayoutSpec("shop").rowHeight, 206);

    const MobileLayoutSpec &drawer = mobileLayoutSpec("drawer");
    EXPECT_FALSE(drawer.bottomNav);
    EXPECT_TRUE(drawer.drawer);
    EXPECT_FALSE(drawer.supportLabel);
    EXPECT_TRUE(mobileLayoutSpec("bar").bottomNav);
    EXPECT_TRUE(mobileLayoutSpec("bar").supportLabel);
}

TEST(PosLayout, OnlyExactStringIdsAreLayoutsAndOthersFallBackToTheDefaults)
{
    // Desktop and mobile ids are separate sets, so "grid" is no mobile layout and "drawer" no
    // desktop one. Case and spaces count, and a number is never an id.
    const struct
    {
        QVariant value;
        bool pos;
        bool mobile;
    } cases[] = {
        {QString("grid"), true, false},   {QString("shop"), true, false},
        {QString("drawer"), false, true}, {QString("bar"), false, true},
        {QString("Grid"), false, false},  {QString("grid "), false, false},
        {QString(""), false, false},      {QString(), false, false},
        {QVariant(), false, false},       {QVariant(3), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(isPosLayout(c.value), c.pos);
        EXPECT_EQ(isMobileLayout(c.value), c.mobile);
    }
    for (const QString &id : {QString("Grid"), QString("unknown"), QString(""), QString()}) {
        // Comparing addresses shows that the fallback is the default's own table entry and not an
        // equal copy.
        EXPECT_EQ(&posLayoutSpec(id), &posLayoutSpec("grid"));
        EXPECT_EQ(&mobileLayoutSpec(id), &mobileLayoutSpec("bar"));
        EXPECT_EQ(columnsFor(id, false, 1000), 4);
        EXPECT_EQ(paneWidths(id, 1440), (PaneWidths{420, 1020}));
    }
}

TEST(PosLayout, ViewAndRowHeightFollowThePhoneFlag)
{
    EXPECT_EQ(rowHeightFor("cart", false), 98);
    EXPECT_EQ(rowHeightFor("cart", true), 96);
    EXPECT_EQ(productViewFor("counter", true), "rows");
    EXPECT_EQ(productViewFor("shop", false), "storefront");
}

TEST(PosLayout, ColumnsComeFromTheFirstBreakpointReached)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A breakpoint includes its own width: grid has 5 columns at 1180 but 4 at 1179.9, and shop
    // goes from 3 at 699 to 4 at 700. Negative and NaN widths reach no breakpoint and get 1
    // column.
    const struct
    {
        const char *id;
        bool phone;
        double width;
        int columns;
    } cases[] = {
        {"counter", false, 5000, 1}, {"counter", true, 1180, 1}, {"grid", false, 1180, 5},
        {"grid", false, 1179.9, 4},  {"grid", false, 379.9, 2},  {"big", false, 379.9, 1},
        {"big", true, 1200, 6},      {"shop", false, 699, 3},    {"shop", false, 700, 4},
        {"cart", true, 0, 1},        {"grid", false, -1, 1},     {"grid", false, nan, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " phone " << c.phone << " width " << c.width);
        EXPECT_EQ(columnsFor(c.id, c.phone, c.width), c.columns);
    }
}

TEST(PosLayout, PaneWidthsClampTheCartInOrder)
{
    // The cart layout shows the order of the limits. At 1000 it takes 55 percent, 550. At 761 that
    // would be 418.55, so its minimum of 420 applies and 341 remain. At 700 the minimum would
    // leave 280, so the products keep their 340 and the cart gets 360. At 300 not even that fits:
    // the cart drops to 0 and the products take everything. The big layout has its cart at the
    // bottom, so the cart takes no width and the products get the given width unchanged, even -5.
    const struct
    {
        const char *id;
        double width;
        PaneWidths panes;
    } cases[] = {
        {"grid", 1440, {420, 1020}}, {"grid", 300, {300, 0}},      {"counter", 300, {300, 0}},
        {"counter", -10, {0, 0}},    {"cart", 1000, {550, 450}},   {"cart", 2000, {1100, 900}},
        {"cart", 761, {420, 341}},   {"cart", 700, {360, 340}},    {"cart", 300, {0, 300}},
        {"cart", 0, {0, 0}},         {"big", 1234.5, {0, 1234.5}}, {"big", -5, {0, -5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " width " << c.width);
        const PaneWidths panes = paneWidths(c.id, c.width);
        // The panes are compared one by one so that a failure names the side that is wrong.
        EXPECT_EQ(panes.cart, c.panes.cart);
        EXPECT_EQ(panes.products, c.panes.products);
    }
    // Kept out of the table because NaN is unequal to itself and would fail an equality check.
    const PaneWidths unknownWidth = paneWidths("grid", std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(unknownWidth.cart));
    EXPECT_TRUE(std::isnan(unknownWidth.products));
}
