#pragma once

#include "core/widgets/refresh_from_server.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace corvanta {

class AppRefreshAction;
class ApiCacheManager;
class Router;
class Translator;
class WindowSize;

// The title bar at the top of list, detail and form screens: back button, title with an optional
// subtitle or description, the page's own controls and, on large windows, a refresh button. It
// also offers the page's back and refresh keys, which work at every width.
class PageHeader : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString title;
        // Shown in place of the title text.
        QWidget *titleWidget = nullptr;
        std::optional<QString> subtitle;
        // Shown under the title instead of the subtitle.
        QWidget *description = nullptr;
        // Turns the back button and key on; where the default back action falls back to.
        std::optional<QString> backTo;
        // Replaces the default back navigation (only with `backTo`).
        std::function<void()> onBack;
        // What the default back navigates: to the current location's return target, else to
        // `backTo`. Needed with `backTo` unless `onBack` replaces it.
        Router *router = nullptr;
        // The page's own controls.
        QWidget *actions = nullptr;
        // No subtitle or description, and the actions stay on the title row at every width.
        bool compact = false;
        // Below `Breakpoints::medium`, where the actions sit under the title, they span the
        // header's width.
        bool actionsFillNarrow = false;
        // The title's type size below `Breakpoints::medium`, from it, and from `Breakpoints::wide`.
        std::array<int, 3> titleSizes{18, 20, 24};
        ReloadOperation onRefresh;
    };

    PageHeader(const Translator &translator, ApiCacheManager &cache, Options options,
               QWidget *parent = nullptr);

    // The handlers of the page's back and refresh keys; empty when the key is not bound.
    std::function<void()> backAction();
    std::function<void()> refreshAction();

private:
    enum class WidthClass { narrow, medium, wide, large };

    void buildTitleRow(const Translator &translator);
    void arrange(int windowWidth);
    QWidget *takeActionsArea();
    QCoro::Task<void> goBack();
    QCoro::Task<void> refreshNow();

    ApiCacheManager &_cache;
    Options _options;
    QToolButton *_back = nullptr;
    QLabel *_title = nullptr;
    QWidget *_secondLine = nullptr;
    QWidget *_titleRow = nullptr;
    AppRefreshAction *_refresh = nullptr;
    QPointer<QWidget> _actionsArea;
    WindowSize *_window;
    std::optional<WidthClass> _arranged;
};

} // namespace corvanta
