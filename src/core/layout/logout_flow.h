#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace corvanta {

class Router;
struct AppContext;

// Ends the session from the shell's navigation. While the outbox holds records the backend does
// not have, it first says how many and tries to send them, and stays when the user cancels.
// Afterwards it goes to the sign-in page when `origin` is still there. Never throws.
QCoro::Task<> runLogoutFlow(QPointer<QWidget> origin, AppContext *app, Router *router);

} // namespace corvanta
