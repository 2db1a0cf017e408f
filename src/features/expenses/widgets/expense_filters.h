#pragma once

#include <QWidget>

namespace corvanta {

class ExpensesProvider;
class Translator;

// "All" and one chip per active category, wrapping into rows; the chip of the filter in force is
// selected and a tap sets the filter.
QWidget *categoryFilterChips(ExpensesProvider &provider, const Translator &translator);

// The content of the phone's filter sheet: the category chips, redrawn with every change of the
// book, and a reset button that clears the filters and closes the sheet.
class ExpensesFilterContent : public QWidget
{
    Q_OBJECT
public:
    ExpensesFilterContent(ExpensesProvider &provider, const Translator &translator,
                          QWidget *parent = nullptr);

Q_SIGNALS:
    void resetDone();

private:
    void render();

    ExpensesProvider &_provider;
    const Translator &_translator;
    QWidget *_chips = nullptr;
};

} // namespace corvanta
