#pragma once

namespace corvanta {

class Router;
struct AppContext;

// The home dashboard at "/home".
void setupHome(Router &router, AppContext &app);

} // namespace corvanta
