#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace corvanta {

class RouterSession;

// A part of the application and the roles (wire texts) that may open it.
struct RouteAccessEntry
{
    QString path;
    QStringList roles;
};

// The role table, in order. "SUPER_ADMIN" is in no row.
const QList<RouteAccessEntry> &routeAccessTable();

// The row with the longest path that equals the location's path or begins it followed by "/"
// decides (the earlier row on equal length); a location that no row governs is open to all.
// A query or fragment on the location plays no part.
bool canAccessRoute(QStringView location, const QStringList &roles);

// "/home" for owners and admins; otherwise the fallback page of the same roles.
QString landingPathForRole(const QStringList &roles);

// "/pos" when the roles may open it, else "/products" when they may open that, else "/profile".
QString fallbackPathForRole(const QStringList &roles);

// The wire texts of the signed-in user's roles, or ["CASHIER"] while no user is loaded.
QStringList sessionRoles(const RouterSession &session);

} // namespace corvanta
