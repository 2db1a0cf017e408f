#pragma once

#include "core/widgets/refresh_from_server.h"

#include <QElapsedTimer>
#include <QWidget>

class QAbstractScrollArea;

namespace corvanta {

class ApiCacheManager;
class ProgressRing;

// Pull to refresh for a scrollable list: scrolling on upwards past the top of the list, beyond a
// trigger distance, reloads the page's data from the server; a spinner shows above the list until
// the reload completes.
class AppRefreshIndicator : public QWidget
{
    Q_OBJECT
public:
    // How far past the top the user must scroll, in pixels of wheel travel.
    static constexpr int kTrigger = 240;

    AppRefreshIndicator(ApiCacheManager &cache, ReloadOperation onRefresh,
                        QAbstractScrollArea *child, QWidget *parent = nullptr);

    bool isRefreshing() const { return _refreshing; }
    // Pulls are ignored while the window is as wide as a large screen, where the page header
    // offers its refresh button instead; for a page that is not rebuilt when the window crosses
    // that width.
    void setOnlyWhenNarrow(bool onlyWhenNarrow) { _onlyWhenNarrow = onlyWhenNarrow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pull(int distance);
    QCoro::Task<void> refresh();

    ApiCacheManager &_cache;
    ReloadOperation _onRefresh;
    QAbstractScrollArea *_child;
    ProgressRing *_spinner;
    QElapsedTimer _sincePull;
    int _pulled = 0;
    bool _refreshing = false;
    bool _onlyWhenNarrow = false;
};

// The page's scroll area as a page shows it: on a window narrower than a large screen, where a
// finger scrolls, inside a pull to refresh; else as it is.
QWidget *refreshableWhenNarrow(int windowWidth, ApiCacheManager &cache, ReloadOperation onRefresh,
                               QAbstractScrollArea *scroll);

// The same for a page built once: the scroll area always sits in the pull to refresh, which
// answers only while the window is narrower than a large screen.
AppRefreshIndicator *pullToRefreshWhenNarrow(ApiCacheManager &cache, ReloadOperation onRefresh,
                                             QAbstractScrollArea *scroll);

} // namespace corvanta
