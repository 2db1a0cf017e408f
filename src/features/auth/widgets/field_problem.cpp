/*
 * Creates the hidden problem label for a field and later updates label and field from one text, so
 * the message and the field's error mark appear and disappear together.
 */
#include "features/auth/widgets/field_problem.h"

#include "features/auth/widgets/auth_field.h"

#include <QLabel>

namespace corvanta {

QLabel *fieldProblemLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setProperty("authFieldProblem", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void showFieldProblem(QLineEdit *field, QLabel *problem, const QString &text)
{
    problem->setText(text);
    problem->setVisible(!text.isEmpty());
    setAuthFieldError(field, !text.isEmpty());
}

} // namespace corvanta
