#pragma once

#include "core/widgets/filter_sheet_button.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace corvanta {

class ActivityProvider;
class Translator;

// The tabs of the activity, in order, and their words.
const QStringList &activityTabs();
QString activityTabLabel(const Translator &translator, const QString &tab);
// The type chips a tab offers, in order.
QStringList activityTypeChips(const QString &tab);
// The periods of the period select, in order.
const QStringList &activityPeriods();

// The five tabs; the active one filled. Compact: spread over at least the whole width.
class ActivityTabSwitcher : public QWidget
{
    Q_OBJECT
public:
    ActivityTabSwitcher(const Translator &translator, ActivityProvider &provider, bool compact,
                        QWidget *parent = nullptr);
};

// The period select and the tab's second control (type chips or a status select): side by side
// on wide windows, stacked with captions and a reset button inside the filter panel.
class ActivityFilterContent : public QWidget
{
    Q_OBJECT
public:
    ActivityFilterContent(const Translator &translator, ActivityProvider &provider, bool inPanel,
                          QWidget *parent = nullptr);

Q_SIGNALS:
    // The reset button cleared the filters; the panel closes.
    void resetDone();

private:
    void rebuild();
    QWidget *secondControl();

    const Translator &_translator;
    ActivityProvider &_provider;
    bool _inPanel;
};

// The narrow layout's filter control, marked while a period or type filter is on; a tap opens the
// filter panel.
FilterSheetButton *activityFilterButton(const Translator &translator, ActivityProvider &provider);

} // namespace corvanta
