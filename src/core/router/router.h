#pragma once

#include "core/router/page_journey.h"
#include "core/router/route_match.h"
#include "core/router/scroll_offsets.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// The application's navigation: a stack of locations whose top is shown. Every navigation, and
// every refresh, first runs the redirect, which may send the user elsewhere; a redirect to the
// location itself counts as staying.
class Router : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        // Tells the pages apart: kept while the entry stays in the stack.
        quint64 key;
        RouteMatch match;
    };

    // The location to go to instead, or nothing to stay.
    using Redirect = std::function<std::optional<QString>(const RouteLocation &)>;

    // Asked before a navigation takes the shown page away: true lets it go on at once; false means
    // the guard took it over and calls `proceed` once the user agreed to leave.
    using LeaveGuard = std::function<bool(std::function<void()> proceed)>;
    // Whether the user was already asked about leaving the shown page.
    enum class Leave { ask, asked };

    // Redirects that lead on further than this end on the error page.
    static constexpr int kRedirectLimit = 5;

    Router(QList<RouteDefinition> routes, Redirect redirect, QObject *parent = nullptr);

    const QList<Entry> &stack() const { return _stack; }
    // The shown location; empty before the first navigation.
    RouteLocation currentLocation() const;

    // Replaces the stack with the location.
    void go(QStringView location, Leave leave = Leave::ask);
    // Puts the location above the shown one.
    void push(QStringView location);
    bool canPop() const { return _stack.size() > 1; }
    void pop();
    // Runs the redirect again on the shown location, as after a change of the session. The
    // session decides: the leave guard is not asked.
    void refresh();

    // One guard at a time, kept while its owner lives; clearing takes only the owner's own.
    void setLeaveGuard(QObject *owner, LeaveGuard guard);
    void clearLeaveGuard(const QObject *owner);

    template <typename Sender, typename Signal>
    void refreshOn(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, &Router::refresh);
    }

    // The screen of a route, in place of its placeholder (pages in a shell get a ScrollMemory).
    void setPage(const QString &path, PageFactory content);
    // The page of a location that no route shows.
    void setErrorPage(PageFactory page);
    PageFactory pageFor(const RouteMatch &match) const;
    // The shown page of this route stays when a navigation changes only the query of its
    // location; the page follows the new location itself (`stackChanged`, `currentLocation`).
    void keepPageAcrossQueries(const QString &path);

    const PageJourney &journey() const { return _journey; }
    const std::shared_ptr<ScrollOffsets> &scrollOffsets() const { return _scrollOffsets; }

Q_SIGNALS:
    void stackChanged();

private:
    RouteMatch resolve(QStringView location) const;
    RouteMatch match(const RouteLocation &location) const;
    Entry entryFor(RouteMatch match);
    bool keepsPage(const RouteMatch &shown, const RouteMatch &target) const;
    void setStack(QList<Entry> stack);

    QList<RouteDefinition> _routes;
    Redirect _redirect;
    QPointer<QObject> _leaveGuardOwner;
    LeaveGuard _leaveGuard;
    QHash<QString, PageFactory> _pages;
    PageFactory _errorPage;
    QSet<QString> _keptAcrossQueries;
    QList<Entry> _stack;
    quint64 _nextKey = 1;
    PageJourney _journey;
    std::shared_ptr<ScrollOffsets> _scrollOffsets = std::make_shared<ScrollOffsets>();
};

} // namespace corvanta
