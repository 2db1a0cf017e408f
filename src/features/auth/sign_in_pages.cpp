/*
 * Binds the signed-out routes to factories that build their screens from one shared SignInContext,
 * and installs the PIN prompt on the application context.
 */
#include "features/auth/sign_in_pages.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "core/widgets/security_pin_dialog.h"
#include "features/auth/screens/forgot_password_screen.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/onboarding_screen.h"
#include "features/auth/screens/register_screen.h"
#include "features/auth/screens/sign_in_context.h"

#include <memory>

namespace corvanta {

namespace {

// Each factory holds a share of the context, which therefore lives as long as any of them;
// RegisterScreen, for one, keeps a reference to it. Every call builds a new page without a parent.
template <typename Screen>
PageFactory pageOf(std::shared_ptr<SignInContext> context)
{
    return
        [context](const RouteMatch &, RouteContext &) -> QWidget * { return new Screen(*context); };
}

} // namespace

void registerSignInPages(Router &router, AppContext &app)
{
    // The services are dereferenced at once, so they must be set beforehand, whereas urls may stay
    // null. site and tickers take their defaults.
    auto context = std::make_shared<SignInContext>(SignInContext{
        .api = *app.api,
        .auth = *app.auth,
        .translator = *app.translator,
        .router = router,
        .clock = *app.clock,
        .urls = app.urlLauncher,
    });
    router.setPage(QStringLiteral("/onboarding"), pageOf<OnboardingScreen>(context));
    router.setPage(QStringLiteral("/login"), pageOf<LoginScreen>(context));
    router.setPage(QStringLiteral("/register"), pageOf<RegisterScreen>(context));
    router.setPage(QStringLiteral("/forgot-password"), pageOf<ForgotPasswordScreen>(context));

    app.showSecurityPinModal = [&app](QWidget *parent, SecurityPinReason reason) {
        return showSecurityPinModal(parent, reason, {*app.api, *app.auth});
    };
}

} // namespace corvanta
