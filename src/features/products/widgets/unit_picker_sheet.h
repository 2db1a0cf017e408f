#pragma once

#include "core/widgets/picker_sheet_frame.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class Translator;

// Every unit of the units table by family, searchable by code or by its name in the language
// shown.
class UnitPickerSheet : public PickerSheet
{
    Q_OBJECT

public:
    UnitPickerSheet(const Translator &translator, QString selectedUnit, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; the chosen unit code, or none when dismissed.
    static QCoro::Task<std::optional<QString>> pick(QWidget *context, const Translator &translator,
                                                    QString selectedUnit);

private:
    void showRows(const QString &needle) override;

    const Translator &_translator;
    QString _selectedUnit;
};

} // namespace corvanta
