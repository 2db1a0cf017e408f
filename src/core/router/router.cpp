/*
 * Keeps the stack of locations and turns location text into route matches. Each navigation
 * resolves its text through the redirect and the route list, then hands a whole new stack to
 * setStack, which stores it, records the arrival and emits stackChanged. Entry keys carry page
 * identity: reusing a key keeps the built page, a fresh one asks for a new page.
 */
#include "core/router/router.h"

#include "core/router/placeholder_page.h"
#include "core/router/transitions.h"

namespace corvanta {

Router::Router(QList<RouteDefinition> routes, Redirect redirect, QObject *parent)
    : QObject(parent)
    , _routes(std::move(routes))
    , _redirect(std::move(redirect))
    , _errorPage(placeholderPage(QStringLiteral("Page not found")))
{}

RouteLocation Router::currentLocation() const
{
    return _stack.isEmpty() ? RouteLocation() : _stack.last().match.location;
}

void Router::go(QStringView location, Leave leave)
{
    RouteMatch target = resolve(location);
    if (_stack.size() == 1 && _stack.last().match.location == target.location)
        return;
    // The page of the shown location stays when it is all that remains.
    if (!_stack.isEmpty() && _stack.last().match.location == target.location) {
        setStack({_stack.last()});
        return;
    }
    // The old key goes with the new match, so the view finds its page by key and does not rebuild
    // it.
    if (!_stack.isEmpty() && keepsPage(_stack.last().match, target)) {
        setStack({Entry{_stack.last().key, std::move(target)}});
        return;
    }
    // The guard counts only while its owner lives. The cases above return before it because they
    // leave the shown page in place.
    if (leave == Leave::ask && _leaveGuardOwner && _leaveGuard && !_stack.isEmpty()) {
        // The guard may call `proceed` much later, when the router may be gone and the caller's
        // text too; hence the guarded pointer and the copied string. The location is then resolved
        // afresh.
        QPointer self(this);
        const QString where = location.toString();
        const auto proceed = [self, where] {
            if (self)
                self->go(where, Leave::asked);
        };
        if (!_leaveGuard(proceed))
            return;
    }
    setStack({entryFor(std::move(target))});
}

void Router::push(QStringView location)
{
    RouteMatch target = resolve(location);
    if (!_stack.isEmpty() && _stack.last().match.location == target.location)
        return;
    // The shown entry stays beneath the new one with its page, so the leave guard is not asked.
    QList<Entry> stack = _stack;
    stack.append(entryFor(std::move(target)));
    setStack(std::move(stack));
}

void Router::pop()
{
    if (!canPop())
        return;
    QList<Entry> stack = _stack;
    stack.removeLast();
    setStack(std::move(stack));
}

void Router::refresh()
{
    if (!_stack.isEmpty())
        go(_stack.last().match.fullLocation(), Leave::asked);
}

void Router::setLeaveGuard(QObject *owner, LeaveGuard guard)
{
    _leaveGuardOwner = owner;
    _leaveGuard = std::move(guard);
}

void Router::clearLeaveGuard(const QObject *owner)
{
    if (_leaveGuardOwner != owner)
        return;
    _leaveGuardOwner = nullptr;
    _leaveGuard = nullptr;
}

void Router::setPage(const QString &path, PageFactory content)
{
    _pages.insert(path, content);
}

void Router::keepPageAcrossQueries(const QString &path)
{
    _keptAcrossQueries.insert(path);
}

bool Router::keepsPage(const RouteMatch &shown, const RouteMatch &target) const
{
    // Parameters must agree too: going from "/sales/1" to "/sales/2" changes more than the query
    // and needs a new page.
    return shown.route && target.route && shown.route->path == target.route->path &&
           shown.params == target.params && _keptAcrossQueries.contains(target.route->path);
}

void Router::setErrorPage(PageFactory page)
{
    _errorPage = std::move(page);
}

PageFactory Router::pageFor(const RouteMatch &match) const
{
    if (!match.route)
        return _errorPage;
    PageFactory content = _pages.value(match.route->path, placeholderPage(match.route->title));
    return match.route->shell.isEmpty() ? content : shellPage(std::move(content));
}

RouteMatch Router::resolve(QStringView location) const
{
    RouteLocation current = RouteLocation::parse(location);
    // Up to five redirects are followed, and the sixth call must leave the location alone;
    // otherwise the match has no route.
    for (int hop = 0; hop <= kRedirectLimit; ++hop) {
        const std::optional<QString> target = _redirect ? _redirect(current) : std::nullopt;
        if (!target)
            return match(current);
        RouteLocation next = RouteLocation::parse(*target);
        if (next == current)
            return match(current);
        current = std::move(next);
    }
    // A redirect loop: show that nothing can be shown here rather than spin.
    return RouteMatch{current, std::nullopt, {}};
}

RouteMatch Router::match(const RouteLocation &location) const
{
    // The first matching route wins, so a literal "/sales/new" must be listed before "/sales/:id".
    for (const RouteDefinition &route : _routes) {
        if (std::optional<QHash<QString, QString>> params =
                matchRoutePattern(route.path, location.path))
            return RouteMatch{location, route, std::move(*params)};
    }
    return RouteMatch{location, std::nullopt, {}};
}

Router::Entry Router::entryFor(RouteMatch match)
{
    return Entry{_nextKey++, std::move(match)};
}

void Router::setStack(QList<Entry> stack)
{
    _stack = std::move(stack);
    // The stack must not be empty here; pop keeps to this by checking canPop first.
    const RouteMatch &shown = _stack.last().match;
    // Locations without a route leave the journey untouched. It is updated before the signal, so
    // pages built in response already see the new move.
    if (shown.route)
        _journey.arriveAt(shown.fullLocation());
    Q_EMIT stackChanged();
}

} // namespace corvanta
