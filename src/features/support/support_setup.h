#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the support desk at "/support" and one ticket's thread at "/support/:id".
void setupSupport(Router &router, AppContext &app);

} // namespace corvanta
