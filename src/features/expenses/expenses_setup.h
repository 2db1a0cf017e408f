#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the expense book at "/expenses", and sets the quick expense sheet that other areas
// open.
void setupExpenses(Router &router, AppContext &app);

} // namespace corvanta
