#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the expense book at "/expenses".
void setupExpenses(Router &router, AppContext &app);

} // namespace corvanta
