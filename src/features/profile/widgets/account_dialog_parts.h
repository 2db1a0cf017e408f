#pragma once

#include "core/widgets/modal_sheet.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

class BusyButton;

// The parts that the account dialogs share: a frame with the dialog's icon and its title in
// capitals over the content, captions and hints of the fields, and a footer with a cancel-type
// button and the primary button. No field submits a dialog on Enter: only the primary button
// does.
// A dialog at every width, at most 425 wide.
inline constexpr ModalSheet::Options kAccountDialogSheet{.dialogFrom = 0, .dialogMaxWidth = 425};

struct AccountDialogFrame
{
    QLabel *title;
    QVBoxLayout *content;
};
AccountDialogFrame accountDialogFrame(QWidget *dialog, char16_t icon);

// A caption in small capitals, 8 above its field.
QLabel *accountCaption(const QString &text);
// Small grey italic text under a field.
QLabel *accountHint(const QString &text);
QLineEdit *accountField(const QString &objectName, const QString &hint = {});

struct AccountDialogFooter
{
    QWidget *bar;
    QPushButton *secondary;
    BusyButton *primary;
};
AccountDialogFooter accountDialogFooter(const QString &objectName);

} // namespace corvanta
