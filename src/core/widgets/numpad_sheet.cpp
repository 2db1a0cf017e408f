/*
 * Hosts a pad's content in a modal sheet and routes the keyboard to it. The body translates key
 * presses and hands them to its subclass; closing looks up the enclosing sheet, whose value then
 * completes the waiting task.
 */
#include "core/widgets/numpad_sheet.h"

#include "core/widgets/modal_sheet.h"
#include "core/widgets/numpad_entry.h"
#include "core/widgets/window_size.h"

#include <QFrame>
#include <QKeyEvent>

namespace corvanta {

NumpadSheetBody::NumpadSheetBody(QWidget *parent)
    : QWidget(parent)
{
    // Also a tap beside a text field of the sheet gives the keys back to the pad.
    setFocusPolicy(Qt::StrongFocus);
}

void NumpadSheetBody::keyPressEvent(QKeyEvent *event)
{
    const std::optional<NumpadKeyCommand> command =
        padTakesKeys() ? numpadKeyCommand(*event) : std::nullopt;
    if (!command) {
        // The base class ignores the event, so it moves on to the parents and Escape can still
        // reach the sheet.
        QWidget::keyPressEvent(event);
        return;
    }
    switch (command->kind) {
    case NumpadKeyCommand::Kind::entry:
        handleNumpad(command->key);
        break;
    case NumpadKeyCommand::Kind::confirm:
        handleConfirm();
        break;
    case NumpadKeyCommand::Kind::close:
        closeNumpadSheet(this);
        break;
    }
    event->accept();
}

QCoro::Task<QVariant> showNumpadSheet(QWidget *context, QWidget *body)
{
    auto *sheet = new ModalSheet(
        context, {.dialogFrom = Breakpoints::medium, .dialogMaxWidth = kNumpadSheetWidth});
    sheet->setObjectName(QStringLiteral("numpadSheet"));
    sheet->panel()->setObjectName(QStringLiteral("numpadSheetPanel"));
    sheet->setBody(body);
    // Taken before opening: the task runs up to its wait at once, so it is already listening when
    // the sheet can first close.
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    // Must follow open(), which gives the focus to the first widget that takes Tab, perhaps a text
    // field.
    body->setFocus(Qt::PopupFocusReason);
    const QVariant value = co_await std::move(closed);
    co_return value;
}

void closeNumpadSheet(QWidget *part, const QVariant &value)
{
    // The search starts at `part` itself and stops at the nearest sheet; outside a sheet nothing
    // happens.
    for (QWidget *widget = part; widget; widget = widget->parentWidget()) {
        if (auto *sheet = qobject_cast<ModalSheet *>(widget)) {
            sheet->closeWith(value);
            return;
        }
    }
}

} // namespace corvanta
