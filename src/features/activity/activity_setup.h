#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the activity feed at "/activity".
void setupActivity(Router &router, AppContext &app);

} // namespace corvanta
