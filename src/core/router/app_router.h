#pragma once

#include "core/router/router.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace corvanta {

class RouterSession;

// Where the application sends a path: the splash page until the session is loaded; the signed-out
// pages ("/onboarding" by default) until signed in; then the landing page of the user's roles
// instead of a signed-out page, and their fallback page instead of a part the roles may not open.
std::optional<QString> appRedirect(const RouterSession &session, QStringView path);

// The application's router over its routes, redirecting by the session and refreshed by its
// changes; the store-change holder joins with refreshOn. It starts at the splash page.
Router *createAppRouter(RouterSession &session, QObject *parent = nullptr);

} // namespace corvanta
