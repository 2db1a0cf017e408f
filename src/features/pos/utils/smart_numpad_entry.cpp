/*
 * Turns numpad key presses into a typed text and reads that text as a quantity or as money,
 * depending on the mode. The text is the single source: quantity, amount and stock check are
 * worked out from it on each call, so no second value has to be kept in step. A key that would
 * take the line past the cart's cap is refused, whereas going past the stock is only reported.
 */
#include "features/pos/utils/smart_numpad_entry.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/units.h"
#include "core/widgets/numpad_entry.h"
#include "features/pos/providers/cart_provider.h"

#include <cmath>

namespace corvanta {

namespace {

// Counts the quantity as equal to the stock when it is above it by rounding noise only.
constexpr double kStockTolerance = 0.000001;

} // namespace

SmartNumpadEntry::SmartNumpadEntry(double unitPrice, double availableQuantity,
                                   std::optional<double> initialQuantity)
    : _unitPrice(unitPrice)
    , _availableQuantity(availableQuantity)
    , _typed(initialQuantity ? formatQty(*initialQuantity) : QString())
{}

void SmartNumpadEntry::handleNumpad(const QString &key)
{
    if (key == NumpadKeys::back) {
        _lineCapHit = false;
        _typed.chop(1);
        return;
    }
    if (key == NumpadKeys::clear) {
        _lineCapHit = false;
        _typed.clear();
        return;
    }
    if (key == NumpadKeys::point) {
        if (!_typed.contains(NumpadKeys::point))
            _typed.append(key);
        return;
    }
    // A lone "0" is replaced, so "0" then "5" gives "5"; after "0." the zero stays.
    const QString candidate = _typed == u"0" ? key : _typed + key;
    // A refused key leaves the text as it was. The flag then stands until an accepted digit, a
    // back, a clear or a mode change.
    _lineCapHit = wouldExceedCap(candidate);
    if (!_lineCapHit)
        _typed = candidate;
}

void SmartNumpadEntry::selectMode(NumpadInputMode mode)
{
    _mode = mode;
    _typed.clear();
    _lineCapHit = false;
}

double SmartNumpadEntry::calculatedAmount() const
{
    const double number = typedAmount(_typed);
    return _mode == NumpadInputMode::amount ? number : number * _unitPrice;
}

bool SmartNumpadEntry::exceedsStock() const
{
    return calculatedQty() > _availableQuantity + kStockTolerance;
}

double SmartNumpadEntry::quantityOf(const QString &text) const
{
    const double number = typedAmount(text);
    if (_mode == NumpadInputMode::qty)
        return number;
    // A price of zero or below gives quantity 0 instead of a division by zero, which leaves the
    // entry invalid.
    return _unitPrice > 0 ? number / _unitPrice : 0;
}

bool SmartNumpadEntry::wouldExceedCap(const QString &candidate) const
{
    return quantityOf(candidate) > CartProvider::kMaxQuantity;
}

QString formatQty(double quantity)
{
    // 1.23456 becomes 1234.56, rounds to 1235 and gives 1.235.
    return formatJsNumber(std::round(quantity * 1000) / 1000);
}

QList<NumpadPreset> numpadPresets(const QString &unitCode, const Translator &translator)
{
    const Unit *unit = unitByCode(unitCode);
    const bool divisible = unit && unit->divisible;
    QList<NumpadPreset> presets;
    for (double quantity : presetsFor(unitCode)) {
        QString label = formatJsNumber(quantity);
        if (divisible) {
            const UnitQuantity shown = formatUnitQuantity(unitCode, quantity);
            label = formatJsNumber(shown.amount) + u' ' + unitLabel(shown.unit, translator);
        }
        presets.append({label, quantity});
    }
    return presets;
}

QString unitLabel(const QString &unitCode, const Translator &translator)
{
    return translator.tr(QStringLiteral("unit.") + unitCode);
}

} // namespace corvanta
