/*
 * Builds the root widget around the run's objects: session adapter, router, registered pages, then
 * the nested wrappers that show them. Afterwards the widget reacts to signals and events: session
 * changes reach the splash and the market key, while resizes and the banner's own layout events
 * move the update banner. That banner floats outside the layout, so its position is computed here.
 */
#include "app/corvanta_app.h"

#include "app/app_runtime.h"
#include "app/auth_router_session.h"
#include "app/feature_setup.h"
#include "app/tap_focus_release.h"
#include "app/update_gate.h"
#include "core/i18n/locale_scopes.h"
#include "core/i18n/translator.h"
#include "core/layout/app_layout.h"
#include "core/layout/windows_update_banner.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/app_router.h"
#include "core/router/app_routes.h"
#include "core/router/router_view.h"
#include "core/screens/route_error_screen.h"
#include "core/screens/shop_splash.h"
#include "core/screens/splash_screen.h"
#include "core/services/windows_update_service.h"

#include <QEvent>
#include <QVBoxLayout>

namespace corvanta {

namespace {

void registerCorePages(Router &router)
{
    router.setPage(QStringLiteral("/splash"), [](const RouteMatch &, RouteContext &context) {
        return new SplashScreen(*context.app->translator);
    });
    router.setErrorPage([](const RouteMatch &, RouteContext &context) {
        auto *page = new RouteErrorScreen(*context.app->translator);
        // The lambda runs after this factory has returned, so it keeps the router itself and not
        // the context parameter. With the router as receiver, the connection ends when the router
        // does.
        Router *target = &context.router;
        QObject::connect(page, &RouteErrorScreen::navigateRequested, target,
                         [target](const QString &location) { target->go(location); });
        return page;
    });
}

void followMarket(LocaleScopes &scopes, const AuthProvider &auth)
{
    // Set once by hand, because the signal reports later changes but not the user who is already
    // present.
    scopes.setMarketKey(LocaleScopes::marketKeyOf(auth.user()));
    // Passing scopes as the receiver drops the connection with it, so the captured reference is
    // not used after its end.
    QObject::connect(&auth, &AuthProvider::changed, &scopes, [&scopes, &auth] {
        scopes.setMarketKey(LocaleScopes::marketKeyOf(auth.user()));
    });
}

} // namespace

CorvantaApp::CorvantaApp(std::unique_ptr<AppRuntime> runtime, QWidget *parent)
    : QWidget(parent)
    , _runtime(std::move(runtime))
{
    setObjectName(QStringLiteral("corvantaApp"));
    AppContext &app = _runtime->context();
    const AuthProvider *auth = app.auth;
    app.translator->attachTo(this);

    _session = std::make_unique<AuthRouterSession>(*auth);
    // The router reads the session adapter, so the adapter is created first; as the earlier member
    // it is also destroyed later.
    _router.reset(createAppRouter(*_session));
    _router->refreshOn(app.appState, &AppStateProvider::changed);
    registerCorePages(*_router);
    setupFeatures(*_router, app);

    // Built from the inside out: the pages go into the gate, the gate into the splash, and the
    // splash into this widget's layout.
    auto *pages = new RouterView(*_router, &app);
    pages->setShellFactory(kAppShell, [](RouteContext &context) {
        return new AppLayout(context.router, *context.app);
    });
    auto *gate = new UpdateGate(*app.update, pages);
    auto *splash = new ShopSplash(
        *app.translator,
        [auth] {
            // Read from the provider at each call, so the splash gets the current store and user,
            // not those of construction time.
            return ShopSplash::Session{auth->activeStoreId(), auth->user(), auth->stores()};
        },
        gate);
    connect(auth, &AuthProvider::changed, splash, &ShopSplash::sessionChanged);
    _content = splash;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_content);

    addUpdateBanner(app);
    new TapFocusRelease(this);
    followMarket(*new LocaleScopes(*app.translator, this, this), *auth);
    app.rootWindow = this;
}

// Qt would delete these children in the QWidget destructor, which runs after the members, the
// runtime and router among them, are destroyed. A null banner is harmless to delete.
CorvantaApp::~CorvantaApp()
{
    // The screens and the update offer read the run's objects until they are gone.
    delete _updateBanner;
    delete _content;
}

void CorvantaApp::addUpdateBanner(AppContext &app)
{
    // Without an update service no banner is made, and _updateBanner stays null, which
    // placeUpdateBanner() checks for.
    WindowsUpdateService *service = app.windowsUpdate;
    if (!service)
        return;
    auto *banner = new WindowsUpdateBanner(
        WindowsUpdateBanner::Service{
            [service] { return service->check(); },
            [service](WindowsUpdate update, std::function<void(double)> progress) {
                return service->downloadAndInstall(std::move(update), std::move(progress));
            }},
        *app.translator, this);
    // Above every page, the update-required page included.
    banner->installEventFilter(this);
    _updateBanner = banner;
    placeUpdateBanner();
}

// Puts the banner in the bottom right corner, 16 pixels from both edges. In an 800x600 window a
// 300x80 banner lands at x = 800 - 16 - 300 = 484 and y = 600 - 16 - 80 = 504.
void CorvantaApp::placeUpdateBanner()
{
    if (!_updateBanner)
        return;
    constexpr int kEdge = 16;
    const QSize size = _updateBanner->sizeHint().boundedTo(this->size());
    _updateBanner->setGeometry(width() - kEdge - size.width(), height() - kEdge - size.height(),
                               size.width(), size.height());
    _updateBanner->raise();
}

bool CorvantaApp::eventFilter(QObject *watched, QEvent *event)
{
    // No layout manages the banner, so a change of its content must trigger a new size and
    // position here. The event still travels on to the banner.
    if (watched == _updateBanner &&
        (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
        placeUpdateBanner();
    return QWidget::eventFilter(watched, event);
}

void CorvantaApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The corner moves with the window size. Resizes that come before the banner exists return
    // early.
    placeUpdateBanner();
}

AppContext &CorvantaApp::context()
{
    return _runtime->context();
}

} // namespace corvanta
