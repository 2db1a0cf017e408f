#pragma once

#include <QCoroTask>

class QWidget;

namespace corvanta {

class Translator;

// The question before the program closes: true when the user confirms leaving.
QCoro::Task<bool> showExitConfirmDialog(QWidget *context, const Translator &translator);

} // namespace corvanta
