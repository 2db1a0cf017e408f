#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Puts the signed-out pages on their routes ("/onboarding", "/login", "/register",
// "/forgot-password") and makes the security PIN dialog the application's PIN prompt. The
// context must outlive the router.
void registerSignInPages(Router &router, AppContext &app);

} // namespace corvanta
