/*
 * Lets the user choose the first and last day of a promotion, or clear both, and returns the
 * result as a schedule. Stored instants are cut down to plain dates on the way in and widened to
 * whole days again in apply. Every change of a day goes through pick and then showState, which
 * derives the texts, the error marking and the save button from the two dates. The dialog saves
 * nothing itself: show awaits the answer and hands it to the caller.
 */
#include "features/promotions/widgets/promo_schedule_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/widgets/date_pickers.h"
#include "features/promotions/widgets/edit_list_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The calendar date that the value itself holds.
std::optional<QDate> dayOf(const std::optional<Instant> &value)
{
    if (!value)
        return std::nullopt;
    // Reads the UTC fields without a time zone conversion, because they already hold the shop's
    // wall clock. Converting 23:59:59.999 to a zone east of UTC would move the last day to the
    // next date.
    const CivilTime fields = utcFields(*value);
    return QDate(int(fields.year), fields.month, fields.day);
}

// The reverse of dayOf: the fields go in as UTC unchanged, so a day written here is read back as
// the same day.
Instant dayAt(QDate day, int hour, int minute, int second, int microsecond)
{
    return instantFromUtcFields(
        {day.year(), day.month(), day.day(), hour, minute, second, microsecond});
}

} // namespace

// The current time must be a wall-clock value like the two ends, since its date becomes the today
// that endInPast compares with. Dereferencing its day is sound because an Instant passed in is
// always a present value.
PromoScheduleDialog::PromoScheduleDialog(QWidget *context, AppContext &app,
                                         const QString &productName,
                                         std::optional<Instant> startsAt,
                                         std::optional<Instant> endsAt, Instant now)
    : SheetDialog(context, 420)
    , _app(app)
    , _start(dayOf(startsAt))
    , _end(dayOf(endsAt))
    , _today(*dayOf(now))
    , _startButton(new QPushButton)
    , _endButton(new QPushButton)
    , _message(new QLabel)
    , _save(new QPushButton)
{
    setObjectName(QStringLiteral("promoScheduleDialog"));
    const Translator &translator = *app.translator;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    auto *title = new QLabel(translator.tr(QStringLiteral("promo.schedule")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(title);
    auto *name = new QLabel(productName);
    name->setTextFormat(Qt::PlainText);
    name->setProperty("muted", true);
    layout->addWidget(name);

    auto *days = new QGridLayout;
    days->setHorizontalSpacing(12);
    const auto dayField = [&](int column, QPushButton *button, const char *label,
                              const char *objectName) {
        auto *caption = new QLabel(translator.tr(QString::fromLatin1(label)).toUpper());
        caption->setProperty("authFieldLabel", true);
        days->addWidget(caption, 0, column);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setMinimumHeight(44);
        days->addWidget(button, 1, column);
    };
    dayField(0, _startButton, "promo.startDate", "promoStartDay");
    dayField(1, _endButton, "promo.endDate", "promoEndDay");
    layout->addLayout(days);
    connect(_startButton, &QPushButton::clicked, this, [this] { pick(true); });
    connect(_endButton, &QPushButton::clicked, this, [this] { pick(false); });

    _message->setObjectName(QStringLiteral("promoScheduleMessage"));
    _message->setWordWrap(true);
    layout->addWidget(_message);

    auto *buttons = new QHBoxLayout;
    auto *clear = new QPushButton(translator.tr(QStringLiteral("promo.clearSchedule")));
    clear->setObjectName(QStringLiteral("promoClearSchedule"));
    clear->setProperty("variant", QStringLiteral("outlined"));
    // Closes with a schedule that has neither end. This is still a valid value, so answer can tell
    // it from a dismissal, and it skips the date checks, which have nothing to test here.
    connect(clear, &QPushButton::clicked, this,
            [this] { closeWith(QVariant::fromValue(PromoSchedule{})); });
    _save->setText(translator.tr(QStringLiteral("common.save")));
    _save->setObjectName(QStringLiteral("promoScheduleSave"));
    connect(_save, &QPushButton::clicked, this, &PromoScheduleDialog::apply);
    for (QPushButton *button : {clear, _save}) {
        button->setMinimumHeight(48);
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
    // Fills in the button texts and the message, which have been blank until now, and settles
    // whether the given days can be saved.
    showState();
}

QCoro::Task<std::optional<PromoSchedule>>
PromoScheduleDialog::show(QWidget *context, AppContext &app, QString productName,
                          std::optional<Instant> startsAt, std::optional<Instant> endsAt,
                          Instant now)
{
    auto *dialog = new PromoScheduleDialog(context, app, productName, startsAt, endsAt, now);
    const std::optional<PromoSchedule> schedule = co_await dialog->answer();
    co_return schedule;
}

QCoro::Task<std::optional<PromoSchedule>> PromoScheduleDialog::answer()
{
    const QVariant value = co_await ask();
    // A dismissed dialog leaves a value that holds no schedule, which becomes none. A cleared one
    // converts and comes back as a schedule with both ends empty.
    if (!value.canConvert<PromoSchedule>())
        co_return std::nullopt;
    co_return value.value<PromoSchedule>();
}

bool PromoScheduleDialog::endBeforeStart() const
{
    // Equal days pass: 10 May to 10 May is a promotion of one whole day. With either day missing
    // there is nothing to compare and the result is false.
    return _start && _end && *_end < *_start;
}

bool PromoScheduleDialog::endInPast() const
{
    // Today is still allowed as the last day, because the promotion then runs until the end of it.
    // A start in the past is not an error.
    return _end && *_end < _today;
}

void PromoScheduleDialog::showState()
{
    const Translator &translator = *_app.translator;
    const auto dayText = [this](const std::optional<QDate> &day) {
        return day ? formatShopDateOnly(dayAt(*day, 0, 0, 0, 0), _app.format->language)
                   : QStringLiteral("—");
    };
    _startButton->setText(dayText(_start));
    _endButton->setText(dayText(_end));
    const bool invalid = endBeforeStart() || endInPast();
    _endButton->setProperty("invalid", invalid);
    _message->setProperty("tone", invalid ? QStringLiteral("error") : QString());
    _message->setProperty("muted", !invalid);
    // The first match wins, so the order matters. If today is 10 May, the start 12 May and the end
    // 8 May, both errors hold and the message names the end before the start.
    const char *key = endBeforeStart()   ? "promo.endBeforeStart"
                      : endInPast()      ? "promo.endInPast"
                      : !_start && !_end ? "promo.noSchedule"
                                         : "promo.scheduleHint";
    _message->setText(translator.tr(QString::fromLatin1(key)));
    // Qt does not apply property selectors of a style sheet again when a dynamic property changes,
    // so both widgets are repolished after their properties are set.
    repolish(_message);
    repolish(_endButton);
    _save->setEnabled(!invalid);
}

QCoro::Task<> PromoScheduleDialog::pick(bool first)
{
    // The dialog can be destroyed while the date picker is open. The guarded pointer is then null,
    // and the check after the await keeps the members from being touched.
    QPointer self(this);
    const std::optional<QDate> current = first ? _start : _end;
    const std::optional<QDate> initial = current ? current : _today;
    // The picker spans whole years around today: in 2025 it runs from 1 January 2023 to 31
    // December 2028. It offers past days for both ends, and showState then marks a past end as
    // invalid.
    const QDate firstDate(_today.year() - 2, 1, 1);
    const QDate lastDate(_today.year() + 3, 12, 31);
    const std::optional<QDate> chosen = co_await showAppDatePicker(
        *_app.translator, *_app.clock, this, initial, lastDate, firstDate);
    // Dismissing the picker leaves the previous day as it was; a day can be removed only by
    // clearing the whole schedule.
    if (!self || !chosen)
        co_return;
    (first ? _start : _end) = *chosen;
    showState();
}

void PromoScheduleDialog::apply()
{
    // Tests the days again, so an invalid schedule is not returned even if this is reached while
    // the save button should be disabled.
    if (endBeforeStart() || endInPast())
        return;
    PromoSchedule schedule;
    if (_start)
        schedule.startsAt = dayAt(*_start, 0, 0, 0, 0);
    // The last day counts in full: 999'000 microseconds are 999 milliseconds, so 10 May ends at
    // 23:59:59.999. A day that was not chosen leaves its end of the schedule empty.
    if (_end)
        schedule.endsAt = dayAt(*_end, 23, 59, 59, 999'000);
    closeWith(QVariant::fromValue(schedule));
}

} // namespace corvanta
