#pragma once

#include "core/router/route_definition.h"
#include "core/router/route_location.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvanta {

struct AppContext;
class Router;

// A location and the route that shows it.
struct RouteMatch
{
    RouteLocation location;
    // Nothing when no route has the location's path (or its redirects did not settle).
    std::optional<RouteDefinition> route;
    QHash<QString, QString> params;

    // The path parameter, or the empty text when the route has none of that name.
    QString param(const QString &name) const { return params.value(name); }
    QString query(QStringView name, const QString &fallback = {}) const
    {
        return location.queryValue(name).value_or(fallback);
    }
    QString fullLocation() const { return location.toString(); }
};

// What a page is built with: the router it navigates with and the application's objects.
struct RouteContext
{
    Router &router;
    AppContext *app;
};

// Builds the page of a route (the caller takes ownership).
using PageFactory = std::function<QWidget *(const RouteMatch &, RouteContext &)>;

} // namespace corvanta
