#pragma once

#include "core/widgets/calendar_month.h"
#include "core/widgets/day_selection.h"

#include <QLocale>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace corvanta {

class ElidedLabel;
class Translator;

// One month of days in which the user picks a single day or a span of days, with month
// navigation limited to the allowed days. Dates are whole local days.
class RangeCalendar : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<DateRange> initialRange;
        QDate firstDate;
        QDate lastDate;
        bool singleDate = false;
        // The device's current day, marked with a ring.
        QDate today;
    };

    RangeCalendar(const Translator &translator, Options options, QWidget *parent = nullptr);

    const CalendarMonth &visibleMonth() const { return _month; }
    const DaySelection &selection() const { return _selection; }

Q_SIGNALS:
    // Confirm gives the chosen range; cancel gives none.
    void finished(std::optional<DateRange> range);

protected:
    void changeEvent(QEvent *event) override;

private:
    void pointArrows();
    void showMonth(const CalendarMonth &month);
    void tapDay(QDate day);
    void refresh();
    QString dayText(QDate day, const QString &pattern) const;
    bool isDisabled(QDate day) const;

    const Translator &_translator;
    Options _options;
    QLocale _dateLocale;
    DaySelection _selection;
    CalendarMonth _month;
    QToolButton *_previous;
    QToolButton *_next;
    QLabel *_title;
    QGridLayout *_grid;
    ElidedLabel *_summary;
    QPushButton *_confirm;
};

} // namespace corvanta
