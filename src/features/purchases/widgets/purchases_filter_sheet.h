#pragma once

#include "core/widgets/day_selection.h"
#include "core/widgets/filter_sheet_button.h"

#include <QPushButton>
#include <QWidget>

#include <QCoroTask>

namespace corvanta {

class Clock;
class PurchasesProvider;
class Translator;

// The custom period's days, when both are set and are days.
std::optional<DateRange> purchaseCustomRange(const PurchasesProvider &provider);

// "All" and the three payment statuses as chips, each status with a dot in its colour; the chip
// of the filter in force is chosen (filled blue with a white dot where `filled`), and a tap sets
// the filter.
QWidget *purchaseStatusChips(PurchasesProvider &provider, const Translator &translator,
                             bool filled);

// The narrow layout's filter button: marked while a payment status narrows the list; a tap
// opens the filter sheet.
class PurchasesFilterButton : public FilterSheetButton
{
    Q_OBJECT
public:
    PurchasesFilterButton(PurchasesProvider &provider, const Translator &translator,
                          QWidget *parent = nullptr);

private:
    QCoro::Task<> openSheet();

    PurchasesProvider &_provider;
    const Translator &_translator;
};

// The filter sheet's content: the status chips, following the list while the sheet is open, and
// a reset that clears every filter and closes the sheet.
class PurchasesFilterContent : public QWidget
{
    Q_OBJECT
public:
    PurchasesFilterContent(PurchasesProvider &provider, const Translator &translator,
                           QWidget *parent = nullptr);

Q_SIGNALS:
    void resetDone();

private:
    void render();

    PurchasesProvider &_provider;
    const Translator &_translator;
    QWidget *_chips = nullptr;
};

// The custom period as a chip: its two days, or "Date" while it has none. A tap opens the range
// picker; a picked range becomes the custom dates.
class PurchasesCustomRangeField : public QPushButton
{
    Q_OBJECT
public:
    PurchasesCustomRangeField(PurchasesProvider &provider, const Translator &translator,
                              const Clock &clock, QWidget *parent = nullptr);

private:
    void render();
    QCoro::Task<> pick();

    PurchasesProvider &_provider;
    const Translator &_translator;
    const Clock &_clock;
};

} // namespace corvanta
