/*
 * Puts a widget into a modal sheet that it creates itself, and passes opening, closing and refused
 * dismissals between the two.
 */
#include "core/widgets/sheet_dialog.h"

#include "core/widgets/modal_sheet.h"

namespace corvanta {

SheetDialog::SheetDialog(QWidget *context, int maximumWidth)
    : SheetDialog(context, ModalSheet::Options{0, maximumWidth, 0.9})
{}

SheetDialog::SheetDialog(QWidget *context, ModalSheet::Options options)
    : _sheet(new ModalSheet(context, options))
{
    _sheet->setBody(this);
    connect(_sheet, &ModalSheet::dismissRefused, this, &SheetDialog::dismissRefused);
}

QFrame *SheetDialog::panel() const
{
    return _sheet->panel();
}

QCoro::Task<QVariant> SheetDialog::ask()
{
    // The result is requested before the sheet opens, so the waiting task exists by the time the
    // sheet can close.
    QCoro::Task<QVariant> closed = _sheet->result();
    _sheet->open();
    const QVariant value = co_await std::move(closed);
    co_return value;
}

void SheetDialog::closeWith(const QVariant &value)
{
    _sheet->closeWith(value);
}

void SheetDialog::setDismissible(bool dismissible)
{
    _sheet->setDismissible(dismissible);
}

} // namespace corvanta
