#pragma once

#include "core/platform/ticker.h"
#include "features/auth/utils/site_links.h"

namespace corvanta {

class ApiClient;
class AuthProvider;
class Clock;
class Router;
class Translator;
class UrlLauncher;

// What the signed-out pages are built with.
struct SignInContext
{
    ApiClient &api;
    AuthProvider &auth;
    Translator &translator;
    Router &router;
    const Clock &clock;
    // Opens the terms and privacy pages; nothing when the platform offers no way.
    UrlLauncher *urls = nullptr;
    SiteLinks site = SiteLinks::fromEnvironment();
    TickerFactory tickers = qtTickers();
};

} // namespace corvanta
