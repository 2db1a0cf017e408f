/*
 * Drives the cart through its public calls and checks how lines merge and round, how discount and
 * tax turn into totals, how several carts live side by side, and which calls emit changed. The
 * fixture supplies the cart, the preferences and a clock that stands still unless a test advances
 * it, so ids and creation times can be compared exactly. Several tests walk a table of cases on
 * one cart, so each pass has to reset the cart or set the value under test again. Amounts are
 * compared with EXPECT_EQ, which has no tolerance for doubles: a result has to be rounded to the
 * very value the literal has.
 */
#include "support/cart_fixture.h"

#include <cmath>
#include <functional>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using Step = std::function<void(CartProvider &)>;

// Builds the call now and runs it later. The lambda copies the pointer in id, not its text, so the
// id has to live as long as the Step; string literals do.
Step add(const char *id, double quantity, double price = 10)
{
    return [=](CartProvider &cart) { cart.addItem(productLine(id, price, quantity)); };
}

// A product line's id equals its product id, so the "a" given to add() also names the line here.
Step update(const char *lineId, double quantity)
{
    return [=](CartProvider &cart) { cart.updateQuantity(QString::fromUtf8(lineId), quantity); };
}

TEST_F(CartTest, LineQuantitiesAreMergedRoundedAndLimited)
{
    // Ordered comparisons with NaN are false, so a plain test for "0 or less" would let it through
    // as a quantity. The table expects it to remove the line instead.
    const double nan = std::nan("");
    const struct
    {
        const char *name;
        // Needs one step at least: the last one is the step under test and is taken with back(),
        // which an empty list does not allow.
        QList<Step> steps;
        // Lines in cart order as id=quantity, the form quantitiesOf() returns, so both the order
        // and the rounded quantity are compared.
        QStringList lines;
        int notifications; // of the last step
    } cases[] = {
        {"a product added twice has one line", {add("a", 2), add("a", 3)}, {"a=5"}, 1},
        {"lines keep the order they were added",
         {add("b", 1), add("a", 1), add("b", 1)},
         {"b=2", "a=1"},
         1},
        {"a sum beyond the largest quantity", {add("a", 1), add("a", 9999.5)}, {"a=10000"}, 1},
        {"one addition beyond it", {add("a", 12000)}, {"a=10000"}, 1},
        {"added quantities keep 3 decimals", {add("a", 1.23456)}, {"a=1.235"}, 1},
        {"a quantity that rounds to nothing adds no line", {add("a", 0.0004)}, {}, 0},
        {"nor does a negative one take from a line", {add("a", 2), add("a", -1)}, {"a=2"}, 0},
        {"updating beyond the largest quantity", {add("a", 1), update("a", 12000)}, {"a=10000"}, 1},
        {"updates keep 3 decimals, halves away from zero",
         {add("a", 1), update("a", 1.2345)},
         {"a=1.235"},
         1},
        {"an update keeps the line's place",
         {add("a", 1), add("b", 1), update("a", 4)},
         {"a=4", "b=1"},
         1},
        {"an update to 0 removes the line", {add("a", 1), add("b", 1), update("a", 0)}, {"b=1"}, 1},
        {"as does a negative one", {add("a", 1), update("a", -2)}, {}, 1},
        {"and one that rounds to 0", {add("a", 1), update("a", 0.0004)}, {}, 1},
        {"and one that is not a number", {add("a", 1), update("a", nan)}, {}, 1},
        {"an unknown line changes nothing", {add("a", 1), update("x", 3)}, {"a=1"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cart is shared by all cases; without the reset the lines of one case would merge
        // into the next.
        cart->resetAllCarts();
        // Runs all steps but the last. With a single step the loop body never runs.
        for (qsizetype i = 0; i + 1 < c.steps.size(); ++i)
            c.steps[i](*cart);
        // Attached only after the preparing steps, so that their signals are not counted.
        QSignalSpy notified(cart.get(), &CartProvider::changed);
        c.steps.back()(*cart);
        EXPECT_EQ(quantitiesOf(cart->items()), c.lines);
        EXPECT_EQ(notified.count(), c.notifications);
    }
}

// Merging is not a plain overwrite. The first addition decides name and price, so 99 and "Renamed"
// are dropped; the later one supplies tax rate, stock and the loose flag; the quantities add up, 1
// + 0.5 = 1.5.
TEST_F(CartTest, AddingAgainKeepsThePriceButTakesTaxStockAndLooseFlag)
{
    cart->addItem(productLine("a", 10, 1, 5));
    CartProductInput again = productLine("a", 99, 0.5, 15);
    again.productName = QStringLiteral("Renamed");
    again.stock = 3;
    again.isLooseGood = true;
    cart->addItem(again);

    ASSERT_EQ(cart->items().size(), 1);
    // Copied into a value, so the checks below do not depend on how long the list returned by
    // items() lives.
    const CartItem line = cart->items().first();
    EXPECT_EQ(line.lineId, QStringLiteral("a"));
    EXPECT_EQ(line.productId, QStringLiteral("a"));
    EXPECT_EQ(line.productName, QStringLiteral("Product a"));
    EXPECT_EQ(line.unitPrice, 10);
    EXPECT_EQ(line.costPrice, 5);
    EXPECT_EQ(line.quantity, 1.5);
    EXPECT_EQ(line.taxRate, 15);
    EXPECT_EQ(line.stock, 3);
    EXPECT_TRUE(line.isLooseGood);
}

// The price is rounded to cents before it is judged: 0.004 becomes 0 and is refused like 0 and -3,
// while 0.005 becomes 0.01 and is accepted. A refused item emits no signal.
TEST_F(CartTest, QuickLinesAreNeverMergedAndNeedAPriceOfACentOrMore)
{
    QSignalSpy notified(cart.get(), &CartProvider::changed);
    cart->addQuickItem(QStringLiteral("Quick sale"), 0, 0);
    cart->addQuickItem(QStringLiteral("Quick sale"), 0.004, 0);
    cart->addQuickItem(QStringLiteral("Quick sale"), -3, 0);
    EXPECT_TRUE(cart->isEmpty());
    EXPECT_EQ(notified.count(), 0);

    // Both in the same millisecond: the clock stands still.
    cart->addQuickItem(QStringLiteral("Quick sale"), 9.999, 5);
    cart->addQuickItem(QStringLiteral("Quick sale"), 0.005, 5);
    ASSERT_EQ(cart->items().size(), 2);
    const CartItem first = cart->items()[0];
    // With the clock standing still, an id made from the time alone would be the same for both,
    // and a later update could not tell the two lines apart.
    EXPECT_NE(first.lineId, cart->items()[1].lineId);
    EXPECT_TRUE(first.lineId.startsWith(QStringLiteral("quick-")));
    EXPECT_EQ(first.productId, std::nullopt);
    EXPECT_EQ(first.costPrice, std::nullopt);
    EXPECT_EQ(first.unitPrice, 10);
    EXPECT_EQ(cart->items()[1].unitPrice, 0.01);
    EXPECT_EQ(first.quantity, 1);
    EXPECT_EQ(first.unit, QStringLiteral("pcs"));
    // A quick line has no product behind it, hence no stock figure; infinity lets comparisons with
    // the stock pass for whatever quantity.
    EXPECT_TRUE(std::isinf(first.stock));
    EXPECT_EQ(first.taxRate, 5);
}

// The goods are 2 x 50 at 10% and 1 x 100 untaxed. Inclusive tax is taken out of the price: 100 -
// 100 / 1.1 = 9.09. Exclusive tax is added: 10. A discount of 20 is split by line amount, 10 each,
// so the tax is 10% of 90 = 9 and the total 180 + 9 = 189.
TEST_F(CartTest, TotalsFollowTheTaxModeToTheCent)
{
    const struct
    {
        const char *name;
        TaxMode mode;
        double discount;
        double subtotal;
        double appliedDiscount;
        double taxTotal;
        double total;
    } cases[] = {
        {"no tax", TaxMode::none, 0, 200, 0, 0, 200},
        {"tax inside the prices", TaxMode::inclusive, 0, 200, 0, 9.09, 200},
        {"tax on top", TaxMode::exclusive, 0, 200, 0, 10, 210},
        {"a discount shared over the lines first", TaxMode::exclusive, 20, 200, 20, 9, 189},
        {"a discount is applied in whole cents", TaxMode::none, 33.333, 200, 33.33, 0, 166.67},
        {"a discount is applied up to the goods", TaxMode::exclusive, 500, 200, 200, 0, 0},
    };
    cart->addItem(productLine("a", 50, 2, 10));
    cart->addItem(productLine("b", 100, 1, 0));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Mode and discount are both set on each pass, as the cart keeps them from the case
        // before.
        cart->setTaxMode(c.mode);
        // Stored as given below the subtotal; the totals apply it.
        cart->setDiscount(c.discount);
        const SaleTaxResult totals = cart->totals();
        EXPECT_EQ(totals.subtotal, c.subtotal);
        EXPECT_EQ(totals.discount, c.appliedDiscount);
        EXPECT_EQ(cart->taxTotal(), c.taxTotal);
        EXPECT_EQ(cart->total(), c.total);
    }
}

// Each line is rounded before the sum: 6.65667 gives 6.66 and the nails give 0.30, together 6.96.
// The item count is the sum of the quantities, 0.333 + 3, not the number of lines.
TEST_F(CartTest, LooseGoodsAmountsAreRoundedPerLine)
{
    // 0.333 kg at 19.99 is 6.65667, 3 x 0.1 is 0.30000000000000004 in binary.
    cart->addItem(productLine("cheese", 19.99, 0.333));
    cart->addItem(productLine("nails", 0.1, 3));
    EXPECT_EQ(cart->subtotal(), 6.96);
    EXPECT_EQ(cart->total(), 6.96);
    EXPECT_EQ(cart->itemCount(), 3.333);
}

// The subtotal is 2 x 125 = 250, so 1000 is stored as 250; a negative amount and NaN are stored as
// 0.
TEST_F(CartTest, TheDiscountIsKeptWithinTheSubtotalWhenSet)
{
    cart->addItem(productLine("a", 125, 2));
    const struct
    {
        double given;
        double stored;
    } cases[] = {{-5, 0}, {std::nan(""), 0}, {40.5, 40.5}, {1000, 250}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        cart->setDiscount(c.given);
        EXPECT_EQ(cart->discount(), c.stored);
    }
    // Fewer goods afterwards: the stored amount stays, the totals limit it.
    cart->updateQuantity(QStringLiteral("a"), 1);
    EXPECT_EQ(cart->discount(), 250);
    EXPECT_EQ(cart->totals().discount, 125);
    EXPECT_EQ(cart->total(), 0);
}

// The carts are compared after switching back, so lines and discount must have been kept per cart
// and not only for the active one.
TEST_F(CartTest, AtMostThreeCartsWithTheirOwnLinesAndDiscounts)
{
    const QString first = cart->activeCartId();
    cart->addItem(productLine("a", 10, 1));
    cart->setDiscount(2);
    cart->newCart();
    const QString second = cart->activeCartId();
    EXPECT_TRUE(cart->isEmpty());
    EXPECT_EQ(cart->discount(), 0);
    // The active cart is empty, but the first still holds goods, and this question covers all the
    // carts.
    EXPECT_FALSE(cart->isCounterEmpty());
    cart->addItem(productLine("b", 20, 2));
    cart->newCart();
    const QString third = cart->activeCartId();

    QSignalSpy notified(cart.get(), &CartProvider::changed);
    // A fourth cart is refused silently: the order, the active cart and the signal count stay as
    // they were.
    cart->newCart();
    EXPECT_EQ(cart->cartOrder(), QStringList({first, second, third}));
    EXPECT_EQ(cart->activeCartId(), third);
    EXPECT_EQ(notified.count(), 0);

    cart->switchCart(first);
    EXPECT_EQ(quantitiesOf(cart->items()), QStringList({"a=1"}));
    EXPECT_EQ(cart->discount(), 2);
    EXPECT_EQ(cart->cartOrder(), QStringList({first, second, third}));
    // The numbers are the cart's place, its summed quantity and its total after discount. The
    // first totals 10 - 2 = 8; the second has one line of 2 x 20, so it counts 2 and totals 40.
    const QList<CartSummary> summaries{
        {first, std::nullopt, 1, 1, 8, true},
        {second, std::nullopt, 2, 2, 40, false},
        {third, std::nullopt, 3, 0, 0, false},
    };
    EXPECT_EQ(cart->cartSummaries(), summaries);
    EXPECT_EQ(cart->cartProductIds().size(), 2);

    notified.clear();
    // Switching to the cart that is already active changes nothing, and unknown ids are ignored;
    // none of the three calls may emit a signal.
    cart->switchCart(first);
    cart->switchCart(QStringLiteral("no-such-cart"));
    cart->closeCart(QStringLiteral("no-such-cart"));
    EXPECT_EQ(notified.count(), 0);
}

// The index after closing is one less than before, but not below 0.
TEST_F(CartTest, ClosingTheActiveCartActivatesTheTabBeforeIt)
{
    const struct
    {
        const char *name;
        int active; // tab to close, made active first
        int activatedAfter;
    } cases[] = {
        {"the second of three", 1, 0},
        {"the first of three", 0, 0}, // the second moves to the front
        {"the last of three", 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cart->resetAllCarts();
        cart->newCart();
        cart->newCart();
        const QStringList tabs = cart->cartOrder();
        // Gives each tab its own quantity of p, 1, 2 and 3, so that the quantity read at the end
        // tells which cart's lines are really active. Closing the first tab must leave quantity 2.
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            cart->switchCart(tabs[i]);
            cart->addItem(productLine("p", 1, double(i + 1)));
        }
        cart->switchCart(tabs[c.active]);
        cart->closeCart(tabs[c.active]);
        QStringList left = tabs;
        left.removeAt(c.active);
        EXPECT_EQ(cart->cartOrder(), left);
        EXPECT_EQ(cart->activeCartId(), left[c.activatedAfter]);
        EXPECT_EQ(cart->getQuantity(QStringLiteral("p")), tabs.indexOf(left[c.activatedAfter]) + 1);
    }
}

// The last cart is never removed; it keeps its id and creation time and loses lines and discount.
// The clock is moved by five minutes first, as a newly made cart would otherwise have the same
// creation time.
TEST_F(CartTest, ClosingTheOnlyCartEmptiesItInPlace)
{
    const QString id = cart->activeCartId();
    const qint64 createdAt = cart->createdAt();
    cart->addItem(productLine("a", 10));
    cart->setDiscount(5);
    clock.advance(std::chrono::minutes(5));
    cart->closeCart(id);
    EXPECT_EQ(cart->activeCartId(), id);
    EXPECT_EQ(cart->createdAt(), createdAt);
    EXPECT_TRUE(cart->isEmpty());
    EXPECT_EQ(cart->discount(), 0);
    EXPECT_EQ(cart->cartCount(), 1);
}

TEST_F(CartTest, StockFiguresReachEveryOpenCartButNotQuickLines)
{
    cart->addItem(productLine("a", 10));
    cart->addQuickItem(QStringLiteral("Quick sale"), 5, 0);
    cart->newCart();
    cart->addItem(productLine("a", 10));
    cart->addItem(productLine("b", 10));

    QSignalSpy notified(cart.get(), &CartProvider::changed);
    // The lines already have a stock of 50, so the same figures are no change. An empty catalog,
    // or an id no line has, leaves the stock alone too.
    cart->syncStockFromCatalog({{"a", 50}, {"b", 50}});
    cart->syncStockFromCatalog({});
    cart->syncLineStock(QStringLiteral("x"), 1);
    EXPECT_EQ(notified.count(), 0);

    // Product a is in both carts, yet one sync emits one signal. Product b is absent from these
    // figures and keeps its 50.
    cart->syncStockFromCatalog({{"a", 7}, {"quick", 1}});
    EXPECT_EQ(notified.count(), 1);
    EXPECT_EQ(cart->itemFor(QStringLiteral("a"))->stock, 7);
    EXPECT_EQ(cart->itemFor(QStringLiteral("b"))->stock, 50);
    cart->switchCart(cart->cartOrder().first());
    EXPECT_EQ(cart->itemFor(QStringLiteral("a"))->stock, 7);
    EXPECT_TRUE(std::isinf(cart->items().last().stock));
}

TEST_F(CartTest, TheTaxModeNotifiesOnlyWhenItChanges)
{
    QSignalSpy notified(cart.get(), &CartProvider::changed);
    cart->setTaxMode(TaxMode::none);
    EXPECT_EQ(notified.count(), 0);
    cart->setTaxMode(TaxMode::exclusive);
    EXPECT_EQ(notified.count(), 1);
    EXPECT_EQ(cart->taxMode(), TaxMode::exclusive);
}

// The products of the sale go first, without repeats, then the earlier ones. Six are kept: g, a,
// b, c, d, e, and f drops out. A sale with more than six products is kept whole, so eight stay
// eight.
TEST_F(CartTest, RecentProductsKeepTheLatestSalesFirst)
{
    const struct
    {
        const char *name;
        QStringList before;
        QStringList sale;
        QStringList after;
    } cases[] = {
        {"a short list grows", {"a"}, {"b", "b", "c"}, {"b", "c", "a"}},
        {"sold again moves to the front",
         {"a", "b", "c", "d", "e", "f"},
         {"g", "a"},
         {"g", "a", "b", "c", "d", "e"}},
        {"a large sale takes the whole list",
         {"a", "b"},
         {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"},
         {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        preferences.setStringList(CartProvider::kRecentPreference, c.before);
        // The list is put into the preferences directly, so the cart has to be opened again to
        // read it. The spy comes after that, because it watches the object cart points to at that
        // moment.
        reopen();
        EXPECT_EQ(cart->recentProductIds(), c.before);
        QSignalSpy notified(cart.get(), &CartProvider::changed);
        cart->addRecentProducts(c.sale);
        EXPECT_EQ(notified.count(), 1);
        EXPECT_EQ(cart->recentProductIds(), c.after);
        EXPECT_EQ(preferences.getStringList(CartProvider::kRecentPreference), c.after);
    }
}

} // namespace
