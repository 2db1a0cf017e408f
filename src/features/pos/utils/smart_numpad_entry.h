#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

class Translator;

// What the smart numpad's typed number means.
enum class NumpadInputMode {
    // A quantity in the product's unit.
    qty,
    // A money amount, turned into a quantity by the unit price.
    amount,
};

// The smart numpad's entry: the typed text in one mode, and whether the last digit was refused
// for taking the line beyond the cart's largest quantity. Quantities are not rounded here; the
// cart rounds what it receives.
class SmartNumpadEntry
{
public:
    // Starts in `qty` mode, with the line's current quantity when a line is edited.
    SmartNumpadEntry(double unitPrice, double availableQuantity,
                     std::optional<double> initialQuantity);

    // A digit, ".", "BACK" or "CLEAR".
    void handleNumpad(const QString &key);
    // Starts the entry afresh, also in the mode already chosen.
    void selectMode(NumpadInputMode mode);

    NumpadInputMode mode() const { return _mode; }
    const QString &typed() const { return _typed; }
    bool lineCapHit() const { return _lineCapHit; }

    double calculatedQty() const { return quantityOf(_typed); }
    double calculatedAmount() const;
    bool exceedsStock() const;
    bool isValid() const { return calculatedQty() > 0; }

private:
    double quantityOf(const QString &text) const;
    bool wouldExceedCap(const QString &candidate) const;

    double _unitPrice;
    double _availableQuantity;
    NumpadInputMode _mode = NumpadInputMode::qty;
    QString _typed;
    bool _lineCapHit = false;
};

// A quantity to 3 decimals (halves away from zero), without decimals when whole.
QString formatQty(double quantity);

// A one-tap quantity of a unit.
struct NumpadPreset
{
    QString label;
    // In the product's unit, whatever unit the label shows it in.
    double value = 0;
};

// The unit's quick quantities; a fraction of a loose-goods unit is labelled in a smaller unit of
// its family (0.25 kg as "250 g").
QList<NumpadPreset> numpadPresets(const QString &unitCode, const Translator &translator);

// The translated name of a unit code.
QString unitLabel(const QString &unitCode, const Translator &translator);

} // namespace corvanta
