/*
 * Pins down the unit table and the helpers built on it: lookup by code, quantity presets, step
 * sizes, the display of fractions and the hint for loose goods. The table is read both by family
 * and by code, and the two views must agree. Factors convert a unit to the base unit of its
 * family, and the fraction display relies on them. Codes the table does not know get the behaviour
 * of plain pieces.
 */
#include "core/shop/units.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

QStringList codesOf(UnitFamily family)
{
    QStringList codes;
    for (const Unit &unit : unitsInFamily(family))
        codes << unit.code;
    return codes;
}

} // namespace

TEST(Units, FamiliesListTheThirtyUnitsInTableOrder)
{
    // The lists are compared with their order, so inserting or moving a unit in the table means
    // changing them here too.
    EXPECT_EQ(codesOf(UnitFamily::count),
              QStringList({"pcs", "packet", "box", "bag", "dozen", "pair", "strip", "carton",
                           "bottle", "can", "tray", "roll", "sheet", "set", "bundle"}));
    EXPECT_EQ(codesOf(UnitFamily::weight), QStringList({"kg", "g", "ton", "lb", "oz"}));
    EXPECT_EQ(codesOf(UnitFamily::volume), QStringList({"liter", "ml", "gallon"}));
    EXPECT_EQ(codesOf(UnitFamily::length), QStringList({"meter", "cm", "foot", "inch", "yard"}));
    EXPECT_EQ(codesOf(UnitFamily::area), QStringList({"sqm", "sqft"}));

    for (UnitFamily family : {UnitFamily::count, UnitFamily::weight, UnitFamily::volume,
                              UnitFamily::length, UnitFamily::area}) {
        for (const Unit &unit : unitsInFamily(family)) {
            SCOPED_TRACE(unit.code.toStdString());
            // Counted goods are the one family that cannot be split, and a unit has a sample
            // amount exactly when it can be split.
            EXPECT_EQ(unit.divisible, family != UnitFamily::count);
            EXPECT_EQ(unit.hintAmount.has_value(), unit.divisible);
            // Ends the test on a missing unit before the next line dereferences the pointer.
            ASSERT_NE(unitByCode(unit.code), nullptr);
            EXPECT_EQ(unitByCode(unit.code)->code, unit.code);
        }
    }

    const Unit *oz = unitByCode("oz");
    ASSERT_NE(oz, nullptr);
    EXPECT_EQ(oz->family, UnitFamily::weight);
    EXPECT_EQ(oz->system, UnitSystem::imperial);
    // Kilograms in one ounce, compared exactly: the table must hold the very same double, not a
    // rounded factor.
    EXPECT_EQ(oz->factor, 0.028349523125);
    EXPECT_EQ(oz->presets, QList<double>({1, 2, 4, 8}));
    EXPECT_EQ(oz->hintAmount, 4.5);
    const Unit *pair = unitByCode("pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->system, UnitSystem::none);
    // Counted units do not convert into each other, so a pair has factor 1, not 2.
    EXPECT_EQ(pair->factor, 1);
    EXPECT_EQ(pair->presets, QList<double>({1, 2, 3, 5, 10}));
    EXPECT_EQ(pair->hintAmount, std::nullopt);
    EXPECT_EQ(unitByCode("sqft")->factor, 0.09290304);
    EXPECT_EQ(unitByCode("gallon")->factor, 3.785411784);
    EXPECT_EQ(unitByCode("cm")->hintAmount, 40);
}

TEST(Units, UnknownCodesAreNotUnitsAndStepLikePieces)
{
    // Lookup is case-sensitive and knows no other spellings: "KG" and "litre" are as unknown as an
    // empty code.
    for (const QString &code : {QString("KG"), QString("Pcs"), QString(""), QString("litre")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(unitByCode(code), nullptr);
        EXPECT_FALSE(isDivisibleUnit(code));
        EXPECT_EQ(presetsFor(code), QList<double>({1, 2, 5, 10, 12}));
        EXPECT_EQ(stepFor(code), 1);
    }
    EXPECT_TRUE(isDivisibleUnit("kg"));
    EXPECT_FALSE(isDivisibleUnit("dozen"));
    EXPECT_EQ(stepFor("g"), 5);
    EXPECT_EQ(stepFor("kg"), 0.25);
    EXPECT_EQ(stepFor("cm"), 10);
    EXPECT_EQ(stepFor("bottle"), 1);
}

TEST(Units, FractionsShowInTheLargestSmallerUnitThatReachesOne)
{
    // An amount between 0 and 1 moves to the largest smaller unit of the same family and system in
    // which it reaches 1. For example, 0.0005 ton is 0.5 kg, still below 1, so it shows as 500 g.
    // 0.02 yard is 0.06 foot or 0.72 inch, so it stays in yards. 0.1234567 kg is 123.4567 g,
    // rounded to three decimals. Zero, negative amounts, amounts from 1 up and unknown codes come
    // back unchanged.
    const struct
    {
        const char *code;
        double quantity;
        UnitQuantity shown;
    } cases[] = {
        {"kg", 0.5, {500, "g"}},
        {"kg", 0.0015, {1.5, "g"}},
        {"kg", 0.1234567, {123.457, "g"}},
        {"ton", 0.5, {500, "kg"}},
        {"ton", 0.0005, {500, "g"}},
        {"lb", 0.25, {4, "oz"}},
        {"meter", 0.5, {50, "cm"}},
        {"yard", 0.5, {1.5, "foot"}},
        {"yard", 0.02, {0.02, "yard"}},
        {"foot", 0.5, {6, "inch"}},
        {"liter", 0.3, {300, "ml"}},
        {"gallon", 0.5, {0.5, "gallon"}},
        {"sqm", 0.5, {0.5, "sqm"}},
        {"kg", 0.0004, {0.0004, "kg"}},
        {"g", 0.5, {0.5, "g"}},
        {"oz", 0.5, {0.5, "oz"}},
        {"pcs", 0.5, {0.5, "pcs"}},
        {"kg", 1, {1, "kg"}},
        {"kg", 2.5, {2.5, "kg"}},
        {"kg", 0, {0, "kg"}},
        {"kg", -0.5, {-0.5, "kg"}},
        {"KG", 0.5, {0.5, "KG"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quantity << " " << c.code);
        const UnitQuantity shown = formatUnitQuantity(c.code, c.quantity);
        EXPECT_EQ(shown.unit, c.shown.unit);
        // The doubles are compared exactly, so conversion noise such as 1.4999999 for half a yard
        // in feet would fail.
        EXPECT_EQ(shown.amount, c.shown.amount);
    }
}

TEST(Units, LooseHintNamesTheFamilyAndItsSampleAmount)
{
    EXPECT_EQ(looseHintKey(*unitByCode("lb")), "product.looseHint.weight");
    EXPECT_EQ(looseHintKey(*unitByCode("sqft")), "product.looseHint.area");
    EXPECT_EQ(looseHintAmount(*unitByCode("cm")), 40);
    // Even a default-made unit gives a usable amount, 1.
    EXPECT_EQ(looseHintAmount(Unit{}), 1);
}
