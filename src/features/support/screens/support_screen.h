#pragma once

#include <QWidget>

#include <QCoroTask>

class QToolButton;
class QVBoxLayout;

namespace corvanta {

class Router;
class SupportProvider;
struct AppContext;

// The user's support tickets, newest activity as the backend orders it, each opening its thread;
// new tickets start here.
class SupportScreen : public QWidget
{
    Q_OBJECT
public:
    SupportScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    SupportProvider &provider() const { return *_provider; }
    QCoro::Task<> compose();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void render();
    void renderHeader();
    QWidget *emptyState();
    QWidget *ticketList();
    QCoro::Task<void> refresh();

    AppContext &_app;
    Router &_router;
    SupportProvider *_provider;
    QWidget *_content = nullptr;
    QVBoxLayout *_body = nullptr;
    QToolButton *_refresh = nullptr;
    int _builtWidthClass = -1;
};

} // namespace corvanta
