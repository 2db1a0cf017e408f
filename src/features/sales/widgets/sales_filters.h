#pragma once

#include "core/widgets/filter_select.h"
#include "core/widgets/filter_sheet_button.h"

#include <QStringList>
#include <QWidget>

namespace corvanta {

class SalesProvider;
class Translator;

// The periods and states the history filters by, in menu order.
const QStringList &salesDateValues();
const QStringList &salesStatusValues();
// The choices of a filter, each worded by "sales." and its value.
QList<FilterOption> salesFilterOptions(const Translator &translator, const QStringList &values);

// The period and state selects, side by side (inline) or stacked with their captions and a
// clear button (inside the filter panel). They always show the provider's current values.
class SalesFilterContent : public QWidget
{
    Q_OBJECT
public:
    SalesFilterContent(const Translator &translator, SalesProvider &provider, bool inPanel,
                       QWidget *parent = nullptr);

private:
    void rebuild();

    const Translator &_translator;
    SalesProvider &_provider;
    bool _inPanel;
};

// The narrow layout's filter control, marked while a status or period filter is on; a tap opens
// the filter panel.
FilterSheetButton *salesFilterButton(const Translator &translator, SalesProvider &provider);

} // namespace corvanta
