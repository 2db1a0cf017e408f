#pragma once

#include "core/widgets/day_selection.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace corvanta {

class Clock;
class Translator;

// The custom period's days kept as ISO dates, when both are set and are days.
std::optional<DateRange> isoDateRange(const QString &from, const QString &to);

// How the custom period's chip reads: its two days, or "Date" while it has none.
QString customPeriodText(const std::optional<DateRange> &range, const Translator &translator);

// A checkable pill of a filter row, chosen while `checked`.
QPushButton *filterPill(const QString &text, const QString &objectName, bool checked);

// The filter bar of a list narrowed by a period and other filters. On a wide window a "Filters"
// pill opens and closes the screen's filter panel, and a clear button takes every filter off
// while one narrows the list. The custom period asks for its days on the range calendar, opening
// the panel first on a wide window, where those days show. The bar keeps whether the panel is
// open across the page's rebuilds; the screen lays out what the bar draws and fills the panel.
class DateRangeFilterBar : public QObject
{
    Q_OBJECT
public:
    struct Filters
    {
        // The toggle is `<name>FiltersToggle`, the clear button `<name>ClearFilters`.
        QString name;
        std::function<QIcon()> toggleIcon;
        std::function<std::optional<DateRange>()> customRange;
        // Makes the period custom, with these days.
        std::function<void(const DateRange &)> applyCustomRange;
        std::function<bool()> hasActiveFilters;
        // Takes every filter off the list.
        std::function<void()> clear;
    };

    // `screen` owns the bar and holds the range calendar while it is open.
    DateRangeFilterBar(const Translator &translator, const Clock &clock, Filters filters,
                       QWidget *screen);

    bool isOpen() const { return _open; }
    void setWide(bool wide) { _wide = wide; }
    // Closes the panel without a redraw, for a page about to be built again.
    void close() { _open = false; }

    // Empties `holder` and, on a wide window, puts the toggle and, while a filter narrows the
    // list, the clear button in its layout.
    void renderControls(QWidget *holder);
    // Empties `panel` and shows it on a wide window while it is open; answers whether it shows,
    // for the screen to fill it.
    bool renderPanel(QWidget *panel);

    // The custom period's pill was tapped: picked days make the period custom; a dismissed
    // calendar changes nothing.
    QCoro::Task<> chooseCustomRange();
    // Days from the range calendar, starting at the custom period's; none when the calendar was
    // dismissed or the screen went meanwhile.
    QCoro::Task<std::optional<DateRange>> pickRange();

Q_SIGNALS:
    // The panel opened or closed: the screen draws its filters again.
    void openChanged();
    // Every filter went: the screen builds its page again (its search field starts empty).
    void cleared();

private:
    void toggle();
    void clear();

    const Translator &_translator;
    const Clock &_clock;
    Filters _filters;
    QWidget *_screen;
    bool _open = false;
    bool _wide = false;
};

} // namespace corvanta
