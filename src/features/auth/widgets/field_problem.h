#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace corvanta {

// The line under a field that says why it fails its check; hidden while it passes.
QLabel *fieldProblemLabel(const QString &objectName, QWidget *parent);

// Shows the problem (an empty text: none) under the field and marks the field.
void showFieldProblem(QLineEdit *field, QLabel *problem, const QString &text);

} // namespace corvanta
