#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the catalogue's pages: the product list at "/products" (query "status": "all",
// "low" or "out").
void setupProducts(Router &router, AppContext &app);

} // namespace corvanta
