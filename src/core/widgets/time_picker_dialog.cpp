/*
 * Lets the user pick one time and hands it back through a coroutine. Each button closes the dialog
 * with a value, pick() awaits that value and turns an invalid one into no time, and
 * showTimePicker() does the creating and the awaiting in one call.
 */
#include "core/widgets/time_picker_dialog.h"

#include "core/i18n/translator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace corvanta {

TimePickerDialog::TimePickerDialog(QWidget *context, QTime initial)
    : SheetDialog(context, kMaximumWidth)
    , _time(new QTimeEdit(initial))
{
    setObjectName(QStringLiteral("timePicker"));
    _time->setObjectName(QStringLiteral("timePickerTime"));
    _time->setDisplayFormat(QStringLiteral("HH:mm"));
    _time->setAlignment(Qt::AlignCenter);
    // Typed, or stepped with the arrow keys and the wheel: the style sheet's field leaves no room
    // for the platform's step buttons, which came out broken.
    _time->setButtonSymbols(QAbstractSpinBox::NoButtons);

    auto *cancel = new QPushButton(Translator::trOf(context, QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    auto *confirm = new QPushButton(Translator::trOf(context, QStringLiteral("common.confirm")));
    confirm->setObjectName(QStringLiteral("timePickerConfirm"));
    // An empty value is what pick() reads as no choice.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith({}); });
    connect(confirm, &QPushButton::clicked, this, [this] { closeWith(_time->time()); });

    // The field and the buttons are created without a parent. Adding them to layouts that belong
    // to the dialog makes it their parent, so it also deletes them. The equal stretch gives both
    // buttons the same width.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);
    layout->addWidget(_time);
    layout->addLayout(buttons);
    // The field takes the focus once it is inside the dialog, so a time can be typed without
    // clicking first.
    _time->setFocus();
}

QCoro::Task<std::optional<QTime>> TimePickerDialog::pick()
{
    const QVariant value = co_await ask();
    // Validity is tested on the variant and not on the time, so a confirmed midnight, 00:00,
    // counts as a choice.
    co_return value.isValid() ? std::optional(value.toTime()) : std::nullopt;
}

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial)
{
    auto *dialog = new TimePickerDialog(context, initial);
    const std::optional<QTime> chosen = co_await dialog->pick();
    co_return chosen;
}

} // namespace corvanta
