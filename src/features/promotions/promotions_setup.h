#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the promotion prices at "/promotions" and the market prices of loose goods at
// "/market-prices".
void setupPromotions(Router &router, AppContext &app);

} // namespace corvanta
