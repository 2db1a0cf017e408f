#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the printers page.
void setupPrinters(Router &router, AppContext &app);

} // namespace corvanta
