#pragma once

#include "core/layout/shell_nav.h"
#include "core/layout/top_bar.h"
#include "core/router/shell_frame.h"

#include <QPointer>

#include <QCoroTask>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace corvanta {

class BackInterceptorRegistry;
class DirtyFormRegistry;
class GlobalShortcuts;
class Router;
class Sidebar;
class StoreSwitcher;
struct AppContext;

// The frame around every signed-in page: the navigation of its width and till layout, the top
// bar with the offline and maintenance notices, the global keys, and the one back action of the
// application. Pages reach its back interceptors and dirty forms through their ancestors.
class AppLayout : public ShellFrame
{
    Q_OBJECT

public:
    // Which navigation the shell shows at a width.
    struct Chrome
    {
        bool bottomNav = false;
        bool drawer = false;
        // The drawer's header carries the store switcher (phones).
        bool drawerSwitcher = false;
        bool sidebar = false;
        bool sidebarCollapsed = false;
        TopbarVariant topbar = TopbarVariant::full;
        QString navStyle;
        QString mobileLayout;

        bool operator==(const Chrome &) const = default;
    };
    static Chrome chromeFor(int width, const QString &tillLayout, const QString &mobileLayout);

    AppLayout(Router &router, AppContext &app, QWidget *parent = nullptr);
    ~AppLayout() override;

    void showLocation(const RouteMatch &match) override;

    // The back action: a dialog or pushed page first, then the pages' interceptors, a dirty form,
    // the back target, the landing page, and at the landing page the question to exit. Any other
    // way off a page with a dirty form (a route change, closing the window) asks the same
    // question first.
    QCoro::Task<> handleBack();
    void requestBack();

    BackInterceptorRegistry &backInterceptors() const { return *_backInterceptors; }
    DirtyFormRegistry &dirtyForms() const { return *_dirtyForms; }
    const Chrome &chrome() const { return _chrome; }
    const ShellNav &nav() const { return _nav; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadPosLayout();
    void buildChrome();
    StoreSwitcher *storeSwitcher(std::function<void()> onSwitched);
    void openDrawer();
    void openPalette();
    void openHelp(bool till);
    bool mayLeavePage(std::function<void()> proceed);
    QCoro::Task<> askBeforeLeaving(std::function<void()> proceed);

    Router &_router;
    AppContext &_app;
    ShellNav _nav;
    DirtyFormRegistry *_dirtyForms;
    BackInterceptorRegistry *_backInterceptors;
    std::unique_ptr<GlobalShortcuts> _shortcuts;
    QString _tillLayout = QStringLiteral("grid");
    QString _mobileLayout = QStringLiteral("bar");
    Chrome _chrome;
    bool _chromeBuilt = false;
    bool _askingToLeave = false;
    bool _closeAgreed = false;
    QString _location;
    QString _uri;

    QHBoxLayout *_row;
    QVBoxLayout *_column;
    QWidget *_header;
    QPointer<Sidebar> _sidebar;
    QPointer<Topbar> _topbar;
    QPointer<BottomNav> _bottomNav;
};

} // namespace corvanta
