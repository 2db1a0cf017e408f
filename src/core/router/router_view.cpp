/*
 * Mirrors the router's stack in widgets. Each stackChanged leads to sync, which runs syncOnce
 * until no further change came in meanwhile. A round discards pages whose keys have left the
 * stack, builds the missing ones, drops shell frames that no page uses, and brings the top page
 * forward. Pages sit directly in this widget or in the page area of their shell's frame.
 */
#include "core/router/router_view.h"

#include "core/observability/error_reporter.h"
#include "core/router/router.h"
#include "core/widgets/error_fallback.h"

#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

// Gives a shell without a factory a real frame, so syncOnce can handle every named shell in the
// same way.
class BareShell final : public ShellFrame
{
public:
    BareShell()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pageArea());
    }
};

// A page whose build fails is reported and gives way to the error view; the rest of the program
// goes on.
QWidget *buildPage(const PageFactory &factory, const RouteMatch &match, RouteContext &context)
{
    try {
        return factory(match, context);
    } catch (...) {
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("page ") + match.fullLocation());
    }
    return new ErrorFallback;
}

// Deleted later: the page may be running the very slot that navigated away from it.
void discard(QWidget *widget)
{
    // Taken out at once, so the container no longer counts it among its pages during the wait for
    // deletion.
    if (auto *container = qobject_cast<QStackedWidget *>(widget->parentWidget()))
        container->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

} // namespace

RouterView::RouterView(Router &router, AppContext *app, QWidget *parent)
    : QStackedWidget(parent)
    , _router(router)
    , _context{router, app}
{
    setObjectName(QStringLiteral("routerView"));
    connect(&router, &Router::stackChanged, this, &RouterView::sync);
    // The router may have navigated before the view existed; that stack is shown now.
    sync();
}

void RouterView::setShellFactory(const QString &shell, ShellFactory factory)
{
    _shellFactories.insert(shell, std::move(factory));
}

QWidget *RouterView::currentPage() const
{
    return _pages.isEmpty() ? nullptr : _pages.last().widget.data();
}

// A page that navigates while it is being built starts another round once this one is done.
void RouterView::sync()
{
    // A nested call only leaves a note, because the running round is still working on the page
    // lists.
    if (_syncing) {
        _syncAgain = true;
        return;
    }
    _syncing = true;
    do {
        _syncAgain = false;
        syncOnce();
    } while (_syncAgain);
    _syncing = false;
}

void RouterView::syncOnce()
{
    // A copy, since a page under construction may navigate and replace the router's stack during
    // the loops below.
    const QList<Router::Entry> stack = _router.stack();
    const auto inStack = [&stack](quint64 key) {
        return std::any_of(stack.begin(), stack.end(),
                           [key](const Router::Entry &entry) { return entry.key == key; });
    };

    QList<Page> kept;
    for (const Page &page : std::as_const(_pages)) {
        if (inStack(page.key))
            kept.append(page);
        else if (page.widget)
            discard(page.widget);
    }

    // Rebuilt in stack order, so the last entry is the top page. With keys 1 and 2 kept and 3
    // pushed, only 3 is built.
    QList<Page> pages;
    for (const Router::Entry &entry : stack) {
        const auto found = std::find_if(
            kept.begin(), kept.end(), [&entry](const Page &page) { return page.key == entry.key; });
        if (found != kept.end()) {
            pages.append(*found);
            continue;
        }
        // A location without a route has no shell, so its error page goes directly into the view.
        const QString shell = entry.match.route ? entry.match.route->shell : QString();
        QWidget *widget = buildPage(_router.pageFor(entry.match), entry.match, _context);
        containerOf(shell)->addWidget(widget);
        pages.append({entry.key, shell, widget});
    }
    _pages = pages;

    // Runs after the new pages are listed, so a frame survives when one page of its shell replaces
    // another.
    for (auto it = _shells.begin(); it != _shells.end();) {
        const QString shell = it.key();
        const bool used = std::any_of(pages.begin(), pages.end(),
                                      [&shell](const Page &page) { return page.shell == shell; });
        if (used) {
            ++it;
            continue;
        }
        if (it.value())
            discard(it.value());
        it = _shells.erase(it);
    }

    // The pointer is empty if the widget was destroyed elsewhere; the view then leaves its current
    // widget alone.
    if (_pages.isEmpty() || !_pages.last().widget)
        return;
    const Page &top = _pages.last();
    if (top.shell.isEmpty()) {
        setCurrentWidget(top.widget);
        return;
    }
    // Two levels must be switched: the page within the frame, then the frame within the view.
    ShellFrame *frame = shellFrame(top.shell);
    frame->pageArea()->setCurrentWidget(top.widget);
    frame->showLocation(stack.last().match);
    setCurrentWidget(frame);
}

ShellFrame *RouterView::shellFrame(const QString &shell)
{
    // An entry whose frame was destroyed reads as null, and a new frame takes its place.
    if (ShellFrame *frame = _shells.value(shell))
        return frame;
    const ShellFactory factory = _shellFactories.value(shell);
    ShellFrame *frame = factory ? factory(_context) : new BareShell;
    addWidget(frame);
    _shells.insert(shell, frame);
    return frame;
}

QStackedWidget *RouterView::containerOf(const QString &shell)
{
    return shell.isEmpty() ? static_cast<QStackedWidget *>(this) : shellFrame(shell)->pageArea();
}

} // namespace corvanta
