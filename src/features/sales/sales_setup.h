#pragma once

namespace corvanta {

class Router;
struct AppContext;

// The sales history and one sale's page.
void setupSales(Router &router, AppContext &app);

} // namespace corvanta
