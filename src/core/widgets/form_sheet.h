#pragma once

#include "core/widgets/modal_sheet.h"

#include <QCoroTask>

namespace corvanta {

// Opens `form` in a modal sheet over the window of `context` and closes the sheet when the form
// emits `done`; completes when the sheet closes, however it closes.
template <typename Form>
QCoro::Task<> showFormSheet(QWidget *context, QString objectName, Form *form, void (Form::*done)(),
                            ModalSheet::Options options = {})
{
    auto *sheet = new ModalSheet(context, options);
    sheet->setObjectName(objectName);
    QObject::connect(form, done, sheet, [sheet] { sheet->closeWith({}); });
    sheet->setBody(form);
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    co_await std::move(closed);
}

} // namespace corvanta
