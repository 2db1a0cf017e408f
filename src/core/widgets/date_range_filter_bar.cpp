/*
 * Draws a list's filter controls and keeps whether its panel is open, while the filters themselves
 * stay with the screen behind the callbacks in Filters. renderControls and renderPanel start by
 * emptying the widget they are given, so they can be called again after each change. toggle and
 * clear change the state and emit a signal, leaving the redraw to whoever listens.
 * chooseCustomRange gets its days through pickRange and applies them only if some come back.
 */
#include "core/widgets/date_range_filter_bar.h"

#include "core/i18n/translator.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/layout_clearing.h"

#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace corvanta {

std::optional<DateRange> isoDateRange(const QString &from, const QString &to)
{
    const QDate start = QDate::fromString(from, Qt::ISODate);
    const QDate end = QDate::fromString(to, Qt::ISODate);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return DateRange{start, end};
}

QString customPeriodText(const std::optional<DateRange> &range, const Translator &translator)
{
    if (!range)
        return translator.tr(QStringLiteral("sales.date"));
    // Month names and digits follow the app's language rather than the system's; any language but
    // "bn" reads as English, such as "3 May 2024 – 9 May 2024".
    const QLocale locale(translator.language() == u"bn" ? QLocale::Bengali : QLocale::English);
    const QString pattern = QStringLiteral("d MMM yyyy");
    return locale.toString(range->start, pattern) + QStringLiteral(" – ") +
           locale.toString(range->end, pattern);
}

QPushButton *filterPill(const QString &text, const QString &objectName, bool checked)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("choice"));
    button->setCheckable(true);
    button->setChecked(checked);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

DateRangeFilterBar::DateRangeFilterBar(const Translator &translator, const Clock &clock,
                                       Filters filters, QWidget *screen)
    : QObject(screen)
    , _translator(translator)
    , _clock(clock)
    , _filters(std::move(filters))
    , _screen(screen)
{}

void DateRangeFilterBar::renderControls(QWidget *holder)
{
    // Comes before the width check, so controls drawn on a wide window go when it turns narrow.
    retireChildren(holder);
    if (!_wide)
        return;
    QPushButton *toggle = filterPill(_translator.tr(QStringLiteral("sales.filters")),
                                     _filters.name + QStringLiteral("FiltersToggle"), _open);
    toggle->setIcon(_filters.toggleIcon());
    connect(toggle, &QPushButton::clicked, this, &DateRangeFilterBar::toggle);
    holder->layout()->addWidget(toggle);
    if (!_filters.hasActiveFilters())
        return;
    auto *clear = new QPushButton(_translator.tr(QStringLiteral("inventory.clearFilters")));
    clear->setObjectName(_filters.name + QStringLiteral("ClearFilters"));
    clear->setProperty("variant", QStringLiteral("text"));
    connect(clear, &QPushButton::clicked, this, &DateRangeFilterBar::clear);
    holder->layout()->addWidget(clear);
}

bool DateRangeFilterBar::renderPanel(QWidget *panel)
{
    retireChildren(panel);
    // _open is left alone on a narrow window, so an open panel returns when the window is wide
    // again.
    const bool shown = _wide && _open;
    panel->setVisible(shown);
    return shown;
}

QCoro::Task<> DateRangeFilterBar::chooseCustomRange()
{
    // Opened before the await, so listeners hear of it before the calendar is shown.
    if (_wide && !_open)
        toggle();
    // The screen owns the bar and may be destroyed while the calendar is open; _filters may be
    // used only once the guard has been tested.
    QPointer self(this);
    const std::optional<DateRange> picked = co_await pickRange();
    if (self && picked)
        _filters.applyCustomRange(*picked);
}

QCoro::Task<std::optional<DateRange>> DateRangeFilterBar::pickRange()
{
    QPointer self(this);
    const std::optional<DateRange> initial = _filters.customRange();
    const std::optional<DateRange> picked =
        co_await showAppDateRangePicker(_translator, _clock, _screen, initial);
    if (!self)
        co_return std::nullopt;
    co_return picked;
}

void DateRangeFilterBar::toggle()
{
    _open = !_open;
    Q_EMIT openChanged();
}

void DateRangeFilterBar::clear()
{
    // The panel is closed and the filters are off before the signal goes out, so a page rebuilt in
    // response reads the new state.
    _open = false;
    _filters.clear();
    Q_EMIT cleared();
}

} // namespace corvanta
