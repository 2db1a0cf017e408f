#pragma once

#include "core/widgets/confirmation_dialog.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace corvanta {

class Router;
class Translator;
struct AppContext;

// Ends the session from the shell's navigation. While the outbox holds records of this user that
// the backend does not have, it first says how many, that they are kept for the user's next
// sign-in on this device, and tries to send them; it stays when the user cancels. Afterwards it
// goes to the sign-in page when `origin` is still there. Never throws.
QCoro::Task<> runLogoutFlow(QPointer<QWidget> origin, AppContext *app, Router *router);

// The question before signing out while `unsent` records of the user wait; none when none does.
std::optional<ConfirmationOptions> unsentQuestion(const Translator &translator, int unsent);

} // namespace corvanta
