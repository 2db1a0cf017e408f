/*
 * Builds the pieces that the account dialogs have in common. accountDialogFrame() lays out the
 * dialog widget it is given, while the other functions return widgets without a parent, which the
 * caller has to add to a layout to give them an owner. The title and button texts, and the button
 * connections, are left to the caller.
 */
#include "features/profile/widgets/account_dialog_parts.h"

#include "core/theme/app_colors.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

AccountDialogFrame accountDialogFrame(QWidget *dialog, char16_t icon)
{
    // The dialog must not have a layout yet, as Qt does not install a second one.
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(icon, 20, QColor(AppColors::primary)));
    auto *title = new QLabel;
    title->setObjectName(QStringLiteral("accountDialogTitle"));
    title->setTextFormat(Qt::PlainText);
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addSpacing(20);
    return {title, column};
}

QLabel *accountCaption(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setTextFormat(Qt::PlainText);
    label->setProperty("accountCaption", true);
    return label;
}

QLabel *accountHint(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("accountHint", true);
    return label;
}

QLineEdit *accountField(const QString &objectName, const QString &hint)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(44);
    return field;
}

AccountDialogFooter accountDialogFooter(const QString &objectName)
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch comes first and pushes both buttons to the end of the row.
    row->addStretch(1);
    auto *secondary = new QPushButton;
    // For "changeEmail" the names become "changeEmailSecondary" and "changeEmailAction", which
    // tells the buttons of different dialogs apart.
    secondary->setObjectName(objectName + QStringLiteral("Secondary"));
    secondary->setProperty("variant", QStringLiteral("text"));
    secondary->setMinimumHeight(48);
    auto *primary = new BusyButton;
    primary->setObjectName(objectName + QStringLiteral("Action"));
    primary->setMinimumSize(120, 48);
    primary->setBusyOpacity(0.5);
    row->addWidget(secondary);
    row->addWidget(primary);
    return {bar, secondary, primary};
}

} // namespace corvanta
