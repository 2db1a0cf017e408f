#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the inventory at "/inventory" (queries "filter": "low" or "out", and "q").
void setupInventory(Router &router, AppContext &app);

} // namespace corvanta
