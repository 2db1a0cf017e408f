/*
 * Checks a cart line: its JSON form both ways, the messages for malformed input, the amount by
 * which it exceeds the stock, and its equality, hash and copying. Most tests start from the fully
 * filled line that rice() builds and derive variants with copyWith or by changing fields.
 * Unlimited stock runs through them all as an infinite double, which JSON cannot hold and which is
 * therefore written as null.
 */
#include "domain/cart_item.h"

#include "support/qt_printers.h"
#include "support/record_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvanta;
using namespace corvanta::test;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Sets the optional keys too, so that a value lost in writing, copying or comparing shows up. Each
// call parses afresh, so a test can alter its own item freely.
CartItem rice()
{
    return CartItem::fromJson(object(R"({"lineId":"l1","productId":"p1","productName":"Rice",
        "imageUrl":"https://img.test/rice.jpg","unitPrice":80,"originalUnitPrice":85.5,
        "costPrice":70,"quantity":2.5,"stock":12.25,"unit":"kg","isLooseGood":true,
        "taxRate":5})"));
}

} // namespace

TEST(CartItem, WritesEveryKeyInOrderAndReadsItBack)
{
    const CartItem full = rice();
    EXPECT_EQ(toJsonBytes(full.toJson()),
              QByteArray(R"({"lineId":"l1","productId":"p1","productName":"Rice",)"
                         R"("imageUrl":"https://img.test/rice.jpg","unitPrice":80.0,)"
                         R"("originalUnitPrice":85.5,"costPrice":70.0,"quantity":2.5,)"
                         R"("stock":12.25,"unit":"kg","isLooseGood":true,"taxRate":5.0})"));

    // A line without a product: productId and stock are absent, and the price comes as text. The
    // missing stock means unlimited, not zero.
    const CartItem quick = CartItem::fromJson(
        object(R"({"lineId":"q1","productName":"Misc","unitPrice":"12.50","quantity":1,
                   "unit":"pcs"})"));
    EXPECT_EQ(quick.unitPrice, 12.5);
    EXPECT_EQ(quick.stock, kInfinity);
    EXPECT_FALSE(quick.isLooseGood);
    EXPECT_EQ(quick.taxRate, 0.0);
    EXPECT_EQ(toJsonBytes(quick.toJson()),
              QByteArray(R"({"lineId":"q1","productId":null,"productName":"Misc",)"
                         R"("imageUrl":null,"unitPrice":12.5,"originalUnitPrice":null,)"
                         R"("costPrice":null,"quantity":1.0,"stock":null,"unit":"pcs",)"
                         R"("isLooseGood":false,"taxRate":0.0})"));

    // Goes through real JSON text, so the infinite stock of the second item must survive being
    // written as null.
    for (const CartItem &item : {full, quick}) {
        const CartItem again = CartItem::fromJson(parseJson(toJsonBytes(item.toJson())).toMap());
        EXPECT_EQ(again, item);
        EXPECT_EQ(qHash(again), qHash(item));
    }

    // NaN has no JSON form either and is also written as null, so it comes back as unlimited stock
    // and not as NaN.
    const CartItem notANumber = quick.copyWith({.stock = std::nan("")});
    EXPECT_TRUE(notANumber.toJson().value(QStringLiteral("stock")).isNull());
    EXPECT_EQ(CartItem::fromJson(notANumber.toJson()).stock, kInfinity);
}

TEST(CartItem, MalformedValuesFailTheLine)
{
    // Several lines lack more than one key, and the message names the first problem in reading
    // order: without quantity and unit it is quantity. The text "Infinity" is refused as a stock,
    // although infinity is the value used inside.
    const struct
    {
        const char *json;
        const char *want;
    } cases[] = {
        {R"({"productName":"Rice"})", R"(missing "lineId" (want String))"},
        {R"({"lineId":"l1","productId":7})", R"("productId" is int, want String?)"},
        {R"({"lineId":"l1","productName":"Rice","unitPrice":"abc"})",
         R"("unitPrice" is String, want number)"},
        {R"({"lineId":"l1","productName":"Rice","unitPrice":1})",
         R"(missing "quantity" (want number))"},
        {R"({"lineId":"l1","productName":"Rice","unitPrice":1,"quantity":1,"stock":true})",
         R"("stock" is bool, want number)"},
        {R"({"lineId":"l1","productName":"Rice","unitPrice":1,"quantity":1,"stock":"Infinity"})",
         R"("stock" is String, want number)"},
        {R"({"lineId":"l1","productName":"Rice","unitPrice":1,"quantity":1})",
         R"(missing "unit" (want String))"},
        {R"({"lineId":"l1","productName":"Rice","unitPrice":1,"quantity":1,"unit":"kg",
             "isLooseGood":"yes"})",
         R"("isLooseGood" is String, want bool)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(failureOf([&] { CartItem::fromJson(object(c.json)); }),
                  QString::fromUtf8(c.want));
    }
}

TEST(CartItem, Overstock)
{
    // The excess is rounded, so 3 over 1.0004 gives 2.0, and 0.3 over 0.1 gives exactly 0.2
    // despite the binary error. Stock below zero adds to it: 2 over -1.5 is 3.5. Unlimited or NaN
    // stock gives 0.
    const struct
    {
        double quantity;
        double stock;
        double want;
    } cases[] = {
        {2.5, 1.2, 1.3},      {1, 1.2, 0},      {1.2, 1.2, 0},  {5, kInfinity, 0},
        {5, std::nan(""), 0}, {3, 1.0004, 2.0}, {2, -1.5, 3.5}, {0.3, 0.1, 0.2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quantity << " over " << c.stock);
        EXPECT_EQ(rice().copyWith({.quantity = c.quantity, .stock = c.stock}).overstock(), c.want);
    }
}

TEST(CartItem, EqualityAndHashCoverEveryField)
{
    const CartItem base = rice();
    EXPECT_EQ(base, rice());

    // Each copy differs from the base in a single field, so a failure points at the field that the
    // comparison or the hash leaves out.
    CartItem others[] = {base, base, base, base, base, base};
    others[0].taxRate = 7;
    others[1].originalUnitPrice.reset();
    others[2].productId.reset();
    others[3].unit = QStringLiteral("g");
    others[4].stock = kInfinity;
    // Comparison has no tolerance: 70.0001 is not 70.
    others[5].costPrice = 70.0001;
    for (const CartItem &other : others) {
        EXPECT_NE(other, base);
        // Unequal items may share a hash in principle; here a difference shows that the changed
        // field feeds into it.
        EXPECT_NE(qHash(other), qHash(base));
    }

    const CartItem unlimited = base.copyWith({.stock = kInfinity});
    EXPECT_EQ(unlimited, base.copyWith({.stock = kInfinity}));
    // 0.0 and -0.0 compare equal, so their hashes must match too, or a hash table could hold equal
    // items twice.
    const CartItem zero = base.copyWith({.quantity = 0.0});
    const CartItem negativeZero = base.copyWith({.quantity = -0.0});
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));

    // NaN differs from itself, and the item follows that rule, so a lookup by equality would not
    // find such a line.
    const CartItem broken = base.copyWith({.quantity = std::nan("")});
    EXPECT_NE(broken, broken);
}

TEST(CartItem, CopyWithReplacesOnlyWhatIsGiven)
{
    const CartItem base = rice();
    // false and 0.0 are values that were given, not signs of an absent one, so they must replace
    // true and 5.
    const CartItem changed = base.copyWith({.isLooseGood = false, .taxRate = 0.0});
    EXPECT_FALSE(changed.isLooseGood);
    EXPECT_EQ(changed.taxRate, 0.0);
    // Restoring both fields must give the base again, which shows that the first copy left the
    // others alone.
    EXPECT_EQ(changed.copyWith({.isLooseGood = true, .taxRate = 5.0}), base);
    EXPECT_EQ(base.copyWith({}), base);
}
