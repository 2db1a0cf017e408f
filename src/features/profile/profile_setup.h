#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the profile page, and sets the edit-profile dialog that the settings open.
void setupProfile(Router &router, AppContext &app);

} // namespace corvanta
