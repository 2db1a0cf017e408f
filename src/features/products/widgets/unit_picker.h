#pragma once

#include <QWidget>

#include <QCoroTask>

namespace corvanta {

class Translator;

// The unit of a product: chips for the common units (and the current one when it is not among
// them) and a searchable sheet of every unit of the units table by family. It keeps no unit of its
// own: the owner hears the choice and shows it again with setUnit.
class UnitPicker : public QWidget
{
    Q_OBJECT
public:
    UnitPicker(const Translator &translator, const QString &unit, QWidget *parent = nullptr);
    void setUnit(const QString &unit);

Q_SIGNALS:
    void unitSelected(const QString &unit);

private:
    void rebuild();
    QCoro::Task<> openSheet();

    const Translator &_translator;
    QString _unit;
};

} // namespace corvanta
