#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace corvanta {

// A label that shows its text as it stands: outside text (names, notes, server messages) must never
// be read as markup.
QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent = nullptr);

} // namespace corvanta
