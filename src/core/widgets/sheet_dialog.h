#pragma once

#include "core/widgets/modal_sheet.h"

#include <QVariant>
#include <QWidget>

#include <QCoroTask>

class QFrame;

namespace corvanta {

// The content of a question asked in a modal sheet, by default a centred dialog at every width. It
// makes its sheet and lives in it, so the window's translator reaches it from its constructor on.
class SheetDialog : public QWidget
{
    Q_OBJECT

public:
    SheetDialog(QWidget *context, int maximumWidth);
    // A dialog from `options.dialogFrom` on, a bottom sheet on narrower windows.
    SheetDialog(QWidget *context, ModalSheet::Options options);

    QFrame *panel() const;

Q_SIGNALS:
    // A tap on the veil or Escape while the dialog is not dismissible.
    void dismissRefused();

protected:
    // Shows the sheet and waits for the value it closes with (none when it went away without
    // one). The dialog is gone once this resumes: touch no member afterwards.
    QCoro::Task<QVariant> ask();
    void closeWith(const QVariant &value);
    // Work in progress turns this off so that the veil and Escape cannot walk away from it.
    void setDismissible(bool dismissible);

private:
    ModalSheet *_sheet;
};

} // namespace corvanta
