#pragma once

#include "domain/instant.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QTimer;

namespace corvanta {

class Router;
struct AppContext;

// Shows an owner or admin at the till the summary of the shop day once its closing time has come,
// once per shop day and store: when the till opens, when the store changes, when the program comes
// back to the foreground and at the closing time itself. One evaluation runs at a time. A till
// left open past the shop's midnight is woken at the next day's closing time.
class DaySummaryWatcher : public QWidget
{
    Q_OBJECT
public:
    DaySummaryWatcher(AppContext &app, Router *router, QWidget *parent = nullptr);

    bool isBusy() const { return _busy; }
    // How long until the watcher looks again; none when no timer is armed.
    std::optional<std::chrono::milliseconds> timerInterval() const;

    // Never fails.
    QCoro::Task<> evaluate();

    QSize sizeHint() const override { return {0, 0}; }

private:
    void followSession();
    void armClosingTimer(Instant shopNow, const QString &closingTime, bool nextDay);

    AppContext &_app;
    Router *_router;
    QTimer *_timer;
    bool _busy = false;
    std::optional<QString> _storeId;
};

} // namespace corvanta
