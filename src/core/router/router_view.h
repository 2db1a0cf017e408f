#pragma once

#include "core/router/route_match.h"
#include "core/router/shell_frame.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStackedWidget>

namespace corvanta {

// Shows the router's top page. It builds one page per stack entry and keeps it while the entry
// stays, so a page under a pushed one keeps its state; pages of a shell go inside that shell's
// frame, which lives while any of its pages is in the stack. The router must outlive the view.
class RouterView : public QStackedWidget
{
    Q_OBJECT

public:
    RouterView(Router &router, AppContext *app, QWidget *parent = nullptr);

    // A shell without a factory shows its pages without a frame.
    void setShellFactory(const QString &shell, ShellFactory factory);

    // The page of the shown location, or nullptr before the first navigation.
    QWidget *currentPage() const;

private:
    struct Page
    {
        quint64 key;
        QString shell;
        QPointer<QWidget> widget;
    };

    void sync();
    void syncOnce();
    ShellFrame *shellFrame(const QString &shell);
    QStackedWidget *containerOf(const QString &shell);

    Router &_router;
    RouteContext _context;
    QHash<QString, ShellFactory> _shellFactories;
    QHash<QString, QPointer<ShellFrame>> _shells;
    QList<Page> _pages;
    bool _syncing = false;
    bool _syncAgain = false;
};

} // namespace corvanta
