#pragma once

#include <QWidget>

#include <functional>

namespace corvanta {

class Router;
struct AppContext;

// Registers the settings pages. The edit-profile dialog belongs to the profile feature; start-up
// hands it in.
void setupSettings(Router &router, AppContext &app,
                   std::function<void(QWidget *context)> editProfile);

} // namespace corvanta
