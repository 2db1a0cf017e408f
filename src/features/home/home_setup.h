#pragma once

#include "features/home/widgets/quick_actions.h"

namespace corvanta {

class Router;
struct AppContext;

// The home dashboard at "/home", with the sheets of other areas that its actions open.
void setupHome(Router &router, AppContext &app, HomeSheets sheets);

} // namespace corvanta
