#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the settings pages. The edit-profile dialog they offer is the profile feature's.
void setupSettings(Router &router, AppContext &app);

} // namespace corvanta
