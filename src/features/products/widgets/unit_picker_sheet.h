#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class PickerSheetFrame;
class Translator;

// Every unit of the units table by family, searchable by code or by its name in the language
// shown. It tells its owner the pick and leaves closing to it.
class UnitPickerSheet : public QWidget
{
    Q_OBJECT

public:
    UnitPickerSheet(const Translator &translator, QString selectedUnit, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; the chosen unit code, or none when dismissed.
    static QCoro::Task<std::optional<QString>> pick(QWidget *context, const Translator &translator,
                                                    QString selectedUnit);

    PickerSheetFrame *frame() const { return _frame; }

Q_SIGNALS:
    void selected(const QString &unit);

private:
    void showUnits(const QString &needle);

    const Translator &_translator;
    QString _selectedUnit;
    PickerSheetFrame *_frame;
};

} // namespace corvanta
