#pragma once

#include <QWidget>

#include <memory>

namespace corvanta {

class AppRuntime;
class AuthRouterSession;
class Router;
struct AppContext;

// The root of the screen tree: the router's pages inside the root wrappers, from the outside in
// the update gate's replacement of every page while an update is required, the store
// announcement, and the release of the keyboard focus by a press beside any control. Every
// screen below follows the language and the organisation's market. It keeps the run's objects
// and lets them go after every screen.
class CorvantaApp : public QWidget
{
    Q_OBJECT

public:
    explicit CorvantaApp(std::unique_ptr<AppRuntime> runtime, QWidget *parent = nullptr);
    ~CorvantaApp() override;

    AppContext &context();
    Router &router() { return *_router; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addUpdateBanner(AppContext &app);
    void placeUpdateBanner();

    std::unique_ptr<AppRuntime> _runtime;
    std::unique_ptr<AuthRouterSession> _session;
    std::unique_ptr<Router> _router;
    QWidget *_content;
    QWidget *_updateBanner = nullptr;
};

} // namespace corvanta
