#pragma once

namespace corvanta {

class Router;
struct AppContext;

// The one place where the features join the application: each feature's setup registers its
// pages on the router (Router::setPage) and whatever it offers the whole application in the
// context (such as the security PIN prompt). A route without a registered page shows a plain page
// with its title.
void setupFeatures(Router &router, AppContext &app);

} // namespace corvanta
