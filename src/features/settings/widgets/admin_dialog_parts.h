#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace corvanta {

class Translator;

// The parts the store form and the invitation dialog share.
// Icon and title upper-cased on one line, the subtitle under it.
void addAdminDialogTitle(QVBoxLayout *column, char16_t icon, const QString &title,
                         const QString &subtitle);
QLabel *adminFieldLabel(const QString &text);
// The problem banner; hidden while its text is empty.
QLabel *adminProblemBanner();
void showAdminProblem(QLabel *banner, const QString &message);
// Cancel and submit of equal width; the submit shows a spinner while busy.
struct AdminDialogFooter
{
    QWidget *row;
    QPushButton *cancel;
    QPushButton *submit;
};
AdminDialogFooter adminDialogFooter(const Translator &translator, const QString &submitLabel);
void setAdminDialogBusy(const AdminDialogFooter &footer, const QString &submitLabel, bool busy);

} // namespace corvanta
