#pragma once

#include "core/widgets/day_selection.h"

#include <QDate>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace corvanta {

class Clock;
class ModalSheet;
class RangeCalendar;
class Translator;

// The earliest day the pickers offer unless told otherwise.
inline const QDate kFirstPickableDate(2020, 1, 1);

// Opens a calendar over the window of `context`: a dialog at most 380 wide from 1024 logical
// pixels on, a bottom sheet below. The sheet gives the range on confirm and none otherwise.
ModalSheet *openCalendar(QWidget *context, RangeCalendar *calendar);

// A span of days from 1 January 2020 up to today, for a report or a list filter; none when the
// user cancels or dismisses it.
QCoro::Task<std::optional<DateRange>> showAppDateRangePicker(const Translator &translator,
                                                             const Clock &clock, QWidget *context,
                                                             std::optional<DateRange> initialRange);

// One day for a form field, up to `lastDate`.
QCoro::Task<std::optional<QDate>> showAppDatePicker(const Translator &translator,
                                                    const Clock &clock, QWidget *context,
                                                    std::optional<QDate> initialDate,
                                                    QDate lastDate,
                                                    QDate firstDate = kFirstPickableDate);

// The local calendar day of the clock's present.
QDate localToday(const Clock &clock);

} // namespace corvanta
