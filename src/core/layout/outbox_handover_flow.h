#pragma once

#include "core/widgets/confirmation_dialog.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class Translator;
struct AppContext;

// After a sign-in: when records that other users queued on this device wait and the user is an
// owner or an admin, asks over `origin` whether to send them under the user's own account, and
// hands them over on a yes. Never throws.
QCoro::Task<> askOutboxHandover(QPointer<QWidget> origin, AppContext *app);

// The question that names how many records of other users wait.
ConfirmationOptions outboxHandoverOptions(const Translator &translator, int rows);

} // namespace corvanta
