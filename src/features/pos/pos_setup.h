#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the sale screen at "/pos"; its query parameter "addBarcode" adds that code's product
// once the screen shows. Sets the link and day close sheets that other areas open.
void setupPos(Router &router, AppContext &app);

} // namespace corvanta
