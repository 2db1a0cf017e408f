#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the profile page.
void setupProfile(Router &router, AppContext &app);

} // namespace corvanta
