/*
 * Shows a range calendar in a modal sheet and returns the picked days, or nothing, to an awaiting
 * caller. Both pickers build a calendar with their own limits, open it through openCalendar and
 * wait in rangeOf. The calendar's finished signal closes the sheet with a range or an invalid
 * QVariant, which rangeOf turns back into an optional.
 */
#include "core/widgets/date_pickers.h"

#include "core/platform/clock.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/range_calendar.h"

#include <QDateTime>

namespace corvanta {

namespace {

constexpr int kDialogMaxWidth = 380;

QCoro::Task<std::optional<DateRange>> rangeOf(ModalSheet *sheet)
{
    const QVariant value = co_await sheet->result();
    // Without this test a dismissed sheet would give a default DateRange, which the caller would
    // take for a choice.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.value<DateRange>();
}

} // namespace

QDate localToday(const Clock &clock)
{
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch());
    // The day is read in the system's time zone: at UTC+6, 20:00 UTC on 3 May is already 4 May.
    return QDateTime::fromMSecsSinceEpoch(millis.count()).date();
}

ModalSheet *openCalendar(QWidget *context, RangeCalendar *calendar)
{
    auto *sheet = new ModalSheet(context, ModalSheet::Options{1024, kDialogMaxWidth, 0.9});
    sheet->setObjectName(QStringLiteral("calendarSheet"));
    sheet->setBody(calendar);
    // With the sheet as context, the connection ends when the sheet is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(calendar, &RangeCalendar::finished, sheet,
                     [sheet](std::optional<DateRange> range) {
                         sheet->closeWith(range ? QVariant::fromValue(*range) : QVariant());
                     });
    sheet->open();
    return sheet;
}

QCoro::Task<std::optional<DateRange>> showAppDateRangePicker(const Translator &translator,
                                                             const Clock &clock, QWidget *context,
                                                             std::optional<DateRange> initialRange)
{
    // Read once, so both uses below agree even if midnight passes.
    const QDate today = localToday(clock);
    auto *calendar = new RangeCalendar(
        translator, RangeCalendar::Options{initialRange, kFirstPickableDate, today, false, today});
    auto picked = openCalendar(context, calendar);
    co_return co_await rangeOf(std::move(picked));
}

QCoro::Task<std::optional<QDate>> showAppDatePicker(const Translator &translator,
                                                    const Clock &clock, QWidget *context,
                                                    std::optional<QDate> initialDate,
                                                    QDate lastDate, QDate firstDate)
{
    std::optional<DateRange> initial;
    // A single day travels as a range with equal ends, and the answer is read back from its start.
    if (initialDate)
        initial = DateRange{*initialDate, *initialDate};
    auto *calendar = new RangeCalendar(
        translator, RangeCalendar::Options{initial, firstDate, lastDate, true, localToday(clock)});
    auto picked = openCalendar(context, calendar);
    const std::optional<DateRange> range = co_await rangeOf(std::move(picked));
    if (!range)
        co_return std::nullopt;
    co_return range->start;
}

} // namespace corvanta
