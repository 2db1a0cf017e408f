#pragma once

#include "core/widgets/numpad_sheet.h"
#include "features/pos/utils/smart_numpad_entry.h"

#include <QCoroTask>

#include <optional>

class QLabel;
class QPushButton;

namespace corvanta {

class NumpadConfirmButton;
class Translator;
struct FormatContext;

// What the till tells the smart numpad about the product.
struct SmartNumpadProduct
{
    QString productName;
    // A code of the units table.
    QString unitCode;
    // How much may still be sold; negative when the stock is already oversold.
    double availableQuantity = 0;
    // The price charged for one unit.
    double unitPrice = 0;
    // The quantity of the line being edited; none while a line is added.
    std::optional<double> initialQuantity;
};

// The numpad for loose goods: the quantity is typed in the product's unit or as a money amount
// that the unit price turns into a quantity, or picked from the unit's quick quantities. It only
// answers a quantity; the till changes the cart with it.
class SmartNumpadModal : public NumpadSheetBody
{
    Q_OBJECT

public:
    SmartNumpadModal(const Translator &translator, const FormatContext &format,
                     SmartNumpadProduct product, QWidget *parent = nullptr);

    // Opens the numpad over the window of `context`; completes with the confirmed quantity, not
    // rounded, or with none when the numpad was closed without one.
    static QCoro::Task<std::optional<double>> show(QWidget *context, const Translator &translator,
                                                   const FormatContext &format,
                                                   SmartNumpadProduct product);

Q_SIGNALS:
    void confirmed(double quantity);

protected:
    void handleNumpad(const QString &key) override;
    void handleConfirm() override;

private:
    bool isEdit() const { return _product.initialQuantity.has_value(); }
    QWidget *buildHeader();
    QWidget *buildModeToggle();
    QWidget *buildLiveDisplay();
    QWidget *buildPresets();
    void selectMode(NumpadInputMode mode);
    void selectPreset(double quantity);
    void refresh();

    const Translator &_translator;
    const FormatContext &_format;
    const SmartNumpadProduct _product;
    const QString _unitLabel;
    SmartNumpadEntry _entry;

    QPushButton *_byQty = nullptr;
    QPushButton *_byAmount = nullptr;
    QLabel *_figure = nullptr;
    QLabel *_figureUnit = nullptr;
    QLabel *_preview = nullptr;
    QPushButton *_clear = nullptr;
    QLabel *_overstock = nullptr;
    QLabel *_lineCap = nullptr;
    NumpadConfirmButton *_confirm = nullptr;
};

} // namespace corvanta
