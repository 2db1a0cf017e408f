#pragma once

#include <QString>

class QWidget;

namespace corvanta {

// The support desk's outcome line: a short plain message at the bottom of the window that
// `context` is in, gone after a few seconds. A new message replaces the one shown.
void showSupportSnackBar(QWidget *context, const QString &text);

} // namespace corvanta
