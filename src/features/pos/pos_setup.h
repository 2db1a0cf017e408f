#pragma once

#include "features/pos/screens/pos_screen.h"

namespace corvanta {

class Router;
struct AppContext;

// Registers the sale screen at "/pos"; its query parameter "addBarcode" adds that code's product
// once the screen shows. `sheets` are the other features' sheets that the till offers.
void setupPos(Router &router, AppContext &app, PosScreen::Sheets sheets = {});

} // namespace corvanta
