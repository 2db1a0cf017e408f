#pragma once

#include "features/home/widgets/quick_actions.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class CatalogWatch;
class HomeProvider;
class Router;
class SyncEngine;
struct AppContext;

// The dashboard of one store: greeting, today's figures, quick actions, what needs attention,
// recent sales, low stock and the week's top sellers, each for the roles that may use it. It owns
// the dashboard's state and wires up everything that reloads it.
class HomeBody : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 1024;

    HomeBody(AppContext &app, Router &router, QWidget *parent = nullptr);
    ~HomeBody() override;

    HomeProvider &provider() const { return *_provider; }
    // Opens the day close and reloads once it has closed.
    QCoro::Task<> countDrawer();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    QWidget *buildHeader(bool wide);
    QWidget *buildGreeting();
    QWidget *buildPendingChip();
    void openCountDrawer();

    AppContext &_app;
    Router &_router;
    HomeSheets _sheets;
    HomeProvider *_provider;
    std::unique_ptr<CatalogWatch> _catalogWatch;
    QPointer<QWidget> _page;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_outer;
    std::optional<int> _builtForm;
};

// The route "/home": one dashboard body for the active store, replaced by a new one with fresh
// state when the active store changes, so one store's figures never show under another's name.
class HomeScreen : public QWidget
{
    Q_OBJECT
public:
    HomeScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    HomeBody *body() const { return _body; }

private:
    void followSession();

    AppContext &_app;
    Router &_router;
    std::optional<QString> _storeId;
    QPointer<HomeBody> _body;
};

} // namespace corvanta
