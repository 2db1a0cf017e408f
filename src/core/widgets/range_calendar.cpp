/*
 * Builds a month calendar with arrows, day cells, a summary and two buttons, and keeps all of it
 * in step with one day selection. The constructor makes the fixed parts once; showMonth then
 * rebuilds the day cells for whichever month is shown. A tap goes through tapDay into the
 * selection, and refresh reads the selection back to set the cells' looks, the summary and the
 * confirm button. Cells hold no choice of their own, so a choice survives a change of month. The
 * result leaves through the finished signal.
 */
#include "core/widgets/range_calendar.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/day_cell.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/glyph_icon.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kWeekdays = 7;
constexpr int kCalendarWidth = 340;

// Month and weekday names are English for every language but Bengali.
QLocale dateLocale(const QString &language)
{
    return language == QLatin1String("bn") ? QLocale(QLocale::Bengali, QLocale::Bangladesh)
                                           : QLocale(QLocale::English, QLocale::UnitedStates);
}

// The button shows an icon alone, so its label goes to screen readers and the tooltip. It has no
// parent yet; the calendar's header layout gives it one.
QToolButton *navButton(const QString &objectName, const QString &label)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setProperty("calendarNav", true);
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setFixedSize(32, 32);
    return button;
}

} // namespace

// Members initialise in the order they are declared: `_options` must stay before `_selection`, and
// `_selection` before `_month`, since each reads the one before. The calendar opens on the month
// of the selection's start or, without a start, on the month of the last allowed day. The
// translator is kept by reference and read at each change of month, so it has to outlive the
// calendar.
RangeCalendar::RangeCalendar(const Translator &translator, Options options, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _options(std::move(options))
    , _dateLocale(dateLocale(translator.language()))
    , _selection(_options.singleDate, _options.initialRange)
    , _month(_selection.start().isValid() ? _selection.start() : _options.lastDate)
    , _previous(navButton(QStringLiteral("calendarPrevious"),
                          translator.tr(QStringLiteral("common.previous"))))
    , _next(navButton(QStringLiteral("calendarNext"), translator.tr(QStringLiteral("common.next"))))
    , _title(new QLabel)
    , _grid(new QGridLayout)
    , _summary(new ElidedLabel)
    , _confirm(new QPushButton(translator.tr(QStringLiteral("common.confirm"))))
{
    setObjectName(QStringLiteral("rangeCalendar"));
    setMinimumWidth(kCalendarWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(8);

    pointArrows();
    connect(_previous, &QToolButton::clicked, this, [this] { showMonth(_month.previous()); });
    connect(_next, &QToolButton::clicked, this, [this] { showMonth(_month.next()); });
    _title->setObjectName(QStringLiteral("calendarTitle"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setFont(AppFonts::textFont(16, QFont::Bold));
    auto *header = new QHBoxLayout;
    header->addWidget(_previous);
    header->addWidget(_title, 1);
    header->addWidget(_next);
    column->addLayout(header);

    auto *weekdays = new QHBoxLayout;
    weekdays->setSpacing(0);
    // 2023-01-01 was a Sunday: the week's names from there.
    const QDate sunday(2023, 1, 1);
    // Index 0 is Sunday and index 6 is Saturday, 2023-01-07. CalendarMonth::dayAt must count its
    // weeks from Sunday as well, or the days would stand under the wrong names.
    for (int index = 0; index < kWeekdays; ++index) {
        auto *name = new QLabel(dayText(sunday.addDays(index), QStringLiteral("ddd")).toUpper());
        name->setObjectName(QStringLiteral("calendarWeekday"));
        name->setAlignment(Qt::AlignCenter);
        name->setProperty("muted", true);
        name->setFont(AppFonts::textFont(11, QFont::DemiBold));
        weekdays->addWidget(name, 1);
    }
    column->addLayout(weekdays);
    _grid->setSpacing(0);
    column->addLayout(_grid);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("calendarDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1;").arg(QColor(AppColors::outline).name()));
    column->addWidget(divider);

    auto *footer = new QHBoxLayout;
    _summary->setObjectName(QStringLiteral("calendarSummary"));
    _summary->setProperty("muted", true);
    footer->addWidget(_summary, 1);
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("calendarCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Only reports the cancel; the selection is left as it is, and closing is up to the receiver.
    connect(cancel, &QPushButton::clicked, this, [this] { Q_EMIT finished(std::nullopt); });
    footer->addWidget(cancel);
    _confirm->setObjectName(QStringLiteral("calendarConfirm"));
    connect(_confirm, &QPushButton::clicked, this, [this] {
        if (auto range = _selection.range())
            Q_EMIT finished(range);
    });
    footer->addWidget(_confirm);
    column->addLayout(footer);

    // Has to wait until the grid sits in this widget's layout: only then do new cells become
    // children of the calendar, which is how refresh finds them.
    showMonth(_month);
}

void RangeCalendar::changeEvent(QEvent *event)
{
    // The icons are picked for one direction, so a later change of direction has to pick them
    // again.
    if (event->type() == QEvent::LayoutDirectionChange)
        pointArrows();
    QWidget::changeEvent(event);
}

void RangeCalendar::pointArrows()
{
    // The arrows point back and forward in reading order.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor muted(AppColors::muted);
    _previous->setIcon(glyphIcon(rtl ? AppIcons::chevronRight : AppIcons::chevronLeft, muted, 20));
    _next->setIcon(glyphIcon(rtl ? AppIcons::chevronLeft : AppIcons::chevronRight, muted, 20));
}

// Uses the calendar's own date locale, not the widget's, so that the title, weekdays and summary
// agree.
QString RangeCalendar::dayText(QDate day, const QString &pattern) const
{
    return _dateLocale.toString(day, pattern);
}

// Both limits are allowed days: with 5 to 20 March, the 5th and the 20th can be picked, the 4th
// and the 21st cannot.
bool RangeCalendar::isDisabled(QDate day) const
{
    return day < _options.firstDate || day > _options.lastDate;
}

// Throws away the old cells and builds those of the given month, then lets refresh mark them. It
// must not run from a cell's own click, because it would delete the cell that is still sending the
// signal; tapDay only refreshes.
void RangeCalendar::showMonth(const CalendarMonth &month)
{
    _month = month;
    _title->setText(dayText(month.firstDay(), QStringLiteral("MMMM yyyy")));
    // Months are compared by their first days. With a first allowed day of 15 March, the arrow
    // back works in April and is off in March.
    _previous->setEnabled(month.firstDay() > CalendarMonth(_options.firstDate).firstDay());
    _next->setEnabled(month.firstDay() < CalendarMonth(_options.lastDate).firstDay());

    // A layout item does not own its widget, so both are deleted. The widget goes at once rather
    // than later, or refresh would still find the old cells among the children.
    while (QLayoutItem *item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int index = 0; index < month.rows() * kWeekdays; ++index) {
        const QDate day = month.dayAt(index);
        QWidget *cell = nullptr;
        if (day.isValid()) {
            auto *dayCell =
                new DayCell(day, formatNumber(day.day(), _translator.language(), QString()));
            dayCell->setEnabled(!isDisabled(day));
            connect(dayCell, &DayCell::clicked, this, [this, day] { tapDay(day); });
            cell = dayCell;
        } else {
            // Places outside the month get an empty widget of fixed height, which keeps the
            // weekday columns and the row height.
            cell = new QWidget;
            cell->setFixedHeight(40);
        }
        // Index 9, for example, lands in row 1, column 2.
        _grid->addWidget(cell, index / kWeekdays, index % kWeekdays);
    }
    for (int column = 0; column < kWeekdays; ++column)
        _grid->setColumnStretch(column, 1);
    refresh();
}

void RangeCalendar::tapDay(QDate day)
{
    // The limits are checked here too, so the selection never takes a disabled day from a tap.
    if (isDisabled(day))
        return;
    _selection.tap(day);
    refresh();
}

// Derives everything that depends on the selection afresh, so it has to run after each change of
// the selection or of the cells.
void RangeCalendar::refresh()
{
    // A range of a single day shows its endpoint mark without a band.
    const bool spanShown = _selection.isComplete() && _selection.start() != _selection.end();
    for (DayCell *cell : findChildren<DayCell *>()) {
        const QDate day = cell->day();
        DayCell::Look look;
        look.endpoint = _selection.isEndpoint(day);
        look.today = day == _options.today;
        if (spanShown) {
            // For 3 to 6 March, the 3rd gets the half towards the end, the 4th and 5th the whole
            // band, and the 6th the half towards the start, so the band runs unbroken between the
            // endpoints. isInside is asked first and so must not hold for the endpoints, or their
            // halves would never be used.
            if (_selection.isInside(day))
                look.band = DayCell::Band::whole;
            else if (day == _selection.start())
                look.band = DayCell::Band::endHalf;
            else if (day == _selection.end())
                look.band = DayCell::Band::startHalf;
        }
        cell->setLook(look);
    }
    QString summary;
    // With only a start picked this reads "Mar 3", with both ends "Mar 3 – Mar 6". In single-date
    // mode the end is never added, and with nothing picked the summary is empty.
    if (_selection.start().isValid()) {
        summary = dayText(_selection.start(), QStringLiteral("MMM d"));
        if (!_options.singleDate && _selection.end().isValid())
            summary += u" – " + dayText(_selection.end(), QStringLiteral("MMM d"));
    }
    _summary->setText(summary);
    _confirm->setEnabled(_selection.isComplete());
}

} // namespace corvanta
