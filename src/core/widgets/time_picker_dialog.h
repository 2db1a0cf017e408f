#pragma once

#include "core/widgets/sheet_dialog.h"

#include <QTime>

#include <optional>

class QTimeEdit;

namespace corvanta {

// A clock time on the 24-hour clock, picked in a small dialog with cancel and confirm.
class TimePickerDialog : public SheetDialog
{
    Q_OBJECT

public:
    static constexpr int kMaximumWidth = 320;

    TimePickerDialog(QWidget *context, QTime initial);

    // The chosen time; none when the dialog was cancelled or dismissed.
    QCoro::Task<std::optional<QTime>> pick();

private:
    QTimeEdit *_time;
};

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget *context, QTime initial);

} // namespace corvanta
