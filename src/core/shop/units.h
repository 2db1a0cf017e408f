#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

enum class UnitFamily { count, weight, volume, length, area };

enum class UnitSystem { metric, imperial, none };

// A unit that products are sold by. Counted units are never divisible; every unit of the other
// families is (loose goods).
struct Unit
{
    QString code;
    UnitFamily family = UnitFamily::count;
    UnitSystem system = UnitSystem::none;
    double factor = 1; // size in the family's base unit (kg, liter, meter, sqm)
    bool divisible = false;
    QList<double> presets;            // quick quantities; the first is the quantity step
    std::optional<double> hintAmount; // sample amount of the product form's loose-goods hint
};

// A quantity as it is to be shown.
struct UnitQuantity
{
    double amount = 0;
    QString unit;
    bool operator==(const UnitQuantity &) const = default;
};

// The unit of the code (matched exactly, case included), or null.
const Unit *unitByCode(const QString &code);
bool isDivisibleUnit(const QString &code);
// The units of the family in the order they are offered.
QList<Unit> unitsInFamily(UnitFamily family);
// The unit's quick quantities; an unknown code gets those of "pcs".
QList<double> presetsFor(const QString &code);
double stepFor(const QString &code);

// Shows a fraction of a loose-goods unit in the largest smaller unit of the same family and
// measuring system that gives at least 1 (0.5 kg as 500 g); anything else as given.
UnitQuantity formatUnitQuantity(const QString &code, double quantity);

// The translation key and amount of the product form's loose-goods hint for a divisible unit.
QString looseHintKey(const Unit &unit);
double looseHintAmount(const Unit &unit);

} // namespace corvanta
