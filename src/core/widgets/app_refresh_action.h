#pragma once

#include "core/widgets/refresh_from_server.h"

#include <QColor>
#include <QToolButton>

#include <optional>

namespace corvanta {

class ApiCacheManager;
class Translator;
class WindowSize;

// The refresh button of large windows: it reloads the page's data from the server and waits with
// a spinner meanwhile. Below 1024 logical pixels it takes no room and cannot be pressed; pages
// still reload through the refresh key there.
class AppRefreshAction : public QToolButton
{
    Q_OBJECT
public:
    struct Options
    {
        int size = 40;
        int radius = 12;
        // The same fill whether or not the button can be pressed; none leaves it clear.
        std::optional<QColor> background;
    };

    AppRefreshAction(const Translator &translator, ApiCacheManager &cache,
                     ReloadOperation onRefresh, Options options, QWidget *parent = nullptr);

    bool isBusy() const { return _busy; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

public Q_SLOTS:
    void press();

private:
    QCoro::Task<void> reload();
    void setBusy(bool busy);
    void follow(int windowWidth);

    ApiCacheManager &_cache;
    ReloadOperation _onRefresh;
    Options _options;
    WindowSize *_window;
    bool _busy = false;
};

// The refresh button on a white fill.
class RefreshIconButton : public AppRefreshAction
{
    Q_OBJECT
public:
    RefreshIconButton(const Translator &translator, ApiCacheManager &cache,
                      ReloadOperation onRefresh, int size, int radius, QWidget *parent = nullptr);
};

} // namespace corvanta
