#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the pages of stock purchases and of the supplier book.
void setupPurchases(Router &router, AppContext &app);

} // namespace corvanta
