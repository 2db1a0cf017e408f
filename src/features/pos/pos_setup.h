#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the sale screen at "/pos"; its query parameter "addBarcode" adds that code's product
// once the screen shows.
void setupPos(Router &router, AppContext &app);

} // namespace corvanta
