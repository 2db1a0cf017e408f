/*
 * Answers questions about sales units from one static table: which units exist, whether they can
 * be split, which quick quantities they offer and how a small fraction reads best. Lookups by code
 * go through a hash of pointers into that table, and the other functions build on them. Conversion
 * uses the factors, which are comparable only within one family. An unknown code does not fail: it
 * counts as indivisible, gets the presets of "pcs" and has its quantity returned unchanged.
 */
#include "core/shop/units.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

// clang-format off
const QList<Unit> &unitTable()
{
    using F = UnitFamily;
    using S = UnitSystem;
    // Pointers to these elements are handed out by unitByCode, so the list must stay constant once
    // built. Each row needs at least one preset, because stepFor takes the first. Counted units
    // all have factor 1, so "dozen" is not convertible to 12 "pcs" here.
    static const QList<Unit> units{
        {QStringLiteral("pcs"), F::count, S::none, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("packet"), F::count, S::none, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("box"), F::count, S::none, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("bag"), F::count, S::none, 1, false, {1, 2, 5, 10, 12}, std::nullopt},
        {QStringLiteral("dozen"), F::count, S::none, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("pair"), F::count, S::none, 1, false, {1, 2, 3, 5, 10}, std::nullopt},
        {QStringLiteral("strip"), F::count, S::none, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("carton"), F::count, S::none, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("bottle"), F::count, S::none, 1, false, {1, 2, 6, 12}, std::nullopt},
        {QStringLiteral("can"), F::count, S::none, 1, false, {1, 2, 6, 12}, std::nullopt},
        {QStringLiteral("tray"), F::count, S::none, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("roll"), F::count, S::none, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("sheet"), F::count, S::none, 1, false, {1, 2, 5, 10, 20}, std::nullopt},
        {QStringLiteral("set"), F::count, S::none, 1, false, {1, 2, 3, 5}, std::nullopt},
        {QStringLiteral("bundle"), F::count, S::none, 1, false, {1, 2, 5, 10}, std::nullopt},
        {QStringLiteral("kg"), F::weight, S::metric, 1, true, {0.25, 0.5, 1, 2}, 1.25},
        {QStringLiteral("g"), F::weight, S::metric, 0.001, true, {5, 10, 25, 50}, 25},
        {QStringLiteral("ton"), F::weight, S::metric, 1000, true, {0.5, 1, 2, 5}, 1.5},
        {QStringLiteral("lb"), F::weight, S::imperial, 0.45359237, true, {0.25, 0.5, 1, 2}, 1.25},
        {QStringLiteral("oz"), F::weight, S::imperial, 0.028349523125, true, {1, 2, 4, 8}, 4.5},
        {QStringLiteral("liter"), F::volume, S::metric, 1, true, {0.25, 0.5, 1, 2, 5}, 1.25},
        {QStringLiteral("ml"), F::volume, S::metric, 0.001, true, {5, 10, 25, 50}, 25},
        {QStringLiteral("gallon"), F::volume, S::imperial, 3.785411784, true, {0.5, 1, 2, 5}, 1.5},
        {QStringLiteral("meter"), F::length, S::metric, 1, true, {0.5, 1, 2, 5}, 2.5},
        {QStringLiteral("cm"), F::length, S::metric, 0.01, true, {10, 25, 50, 100}, 40},
        {QStringLiteral("foot"), F::length, S::imperial, 0.3048, true, {1, 2, 5, 10}, 3.5},
        {QStringLiteral("inch"), F::length, S::imperial, 0.0254, true, {1, 3, 6, 12}, 6.5},
        {QStringLiteral("yard"), F::length, S::imperial, 0.9144, true, {0.5, 1, 2, 5}, 2.5},
        {QStringLiteral("sqm"), F::area, S::metric, 1, true, {1, 2, 5, 10}, 1.5},
        {QStringLiteral("sqft"), F::area, S::imperial, 0.09290304, true, {10, 25, 50, 100}, 25},
    };
    return units;
}
// clang-format on

QString familyName(UnitFamily family)
{
    // These words end the translation keys built by looseHintKey, so renaming one means renaming
    // its key.
    switch (family) {
    case UnitFamily::count:
        return QStringLiteral("count");
    case UnitFamily::weight:
        return QStringLiteral("weight");
    case UnitFamily::volume:
        return QStringLiteral("volume");
    case UnitFamily::length:
        return QStringLiteral("length");
    case UnitFamily::area:
        return QStringLiteral("area");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

} // namespace

const Unit *unitByCode(const QString &code)
{
    static const QHash<QString, const Unit *> index = [] {
        QHash<QString, const Unit *> byCode;
        // The loop variable has to be a reference: the address of a copy would dangle after each
        // step.
        for (const Unit &unit : unitTable())
            byCode.insert(unit.code, &unit);
        return byCode;
    }();
    return index.value(code, nullptr);
}

bool isDivisibleUnit(const QString &code)
{
    const Unit *unit = unitByCode(code);
    return unit && unit->divisible;
}

QList<Unit> unitsInFamily(UnitFamily family)
{
    QList<Unit> units;
    for (const Unit &unit : unitTable()) {
        if (unit.family == family)
            units.append(unit);
    }
    return units;
}

QList<double> presetsFor(const QString &code)
{
    const Unit *unit = unitByCode(code);
    // The fallback is dereferenced unchecked, so "pcs" has to stay in the table.
    return (unit ? unit : unitByCode(QStringLiteral("pcs")))->presets;
}

double stepFor(const QString &code)
{
    // For "kg" the step is 0.25; for an unknown code it is 1, the first preset of "pcs".
    return presetsFor(code).front();
}

UnitQuantity formatUnitQuantity(const QString &code, double quantity)
{
    const Unit *unit = unitByCode(code);
    // Only amounts strictly between 0 and 1 are converted. The negated range also catches NaN,
    // which fails both comparisons and is returned as it came.
    if (!unit || !unit->divisible || !(quantity > 0 && quantity < 1))
        return {quantity, code};
    QList<const Unit *> smaller;
    for (const Unit &candidate : unitTable()) {
        // Matching the system keeps a fraction of a pound in ounces, never grams. A gallon has no
        // smaller imperial volume in the table, so its list stays empty.
        if (candidate.family == unit->family && candidate.system == unit->system &&
            candidate.factor < unit->factor)
            smaller.append(&candidate);
    }
    std::sort(smaller.begin(), smaller.end(),
              [](const Unit *a, const Unit *b) { return a->factor > b->factor; });
    // Going from the largest factor down, the first unit that reaches 1 wins: 0.25 yard is 0.75
    // foot, too little, and then 9 inch.
    for (const Unit *candidate : smaller) {
        const double value = unit->factor * quantity / candidate->factor;
        // Three decimals are kept, so a third of a kg shows as 333.333 g.
        if (value >= 1)
            return {std::round(value * 1000) / 1000, candidate->code};
    }
    // Even the smallest unit stayed below 1, as with 0.0005 kg, which is 0.5 g and remains in kg.
    return {quantity, code};
}

QString looseHintKey(const Unit &unit)
{
    return QStringLiteral("product.looseHint.") + familyName(unit.family);
}

double looseHintAmount(const Unit &unit)
{
    // Counted units carry no sample amount and get 1.
    return unit.hintAmount.value_or(1);
}

} // namespace corvanta
