/*
 * Decides which parts of the application a set of roles may open and where its holder lands.
 * canAccessRoute strips the query and fragment, finds the governing row of a fixed table and looks
 * for one shared role; the fallback page is found by putting candidate paths through that same
 * check. Only sessionRoles touches the session; the other functions work on plain role texts.
 */
#include "core/router/route_access.h"

#include "core/router/router_session.h"

namespace corvanta {

namespace {

QList<RouteAccessEntry> buildAccessTable()
{
    const QString owner = QStringLiteral("OWNER");
    const QString admin = QStringLiteral("ADMIN");
    const QString cashier = QStringLiteral("CASHIER");
    const QString stock = QStringLiteral("STOCK_MANAGER");
    return {
        {QStringLiteral("/home"), {owner, admin, cashier, stock}},
        {QStringLiteral("/pos"), {owner, admin, cashier}},
        {QStringLiteral("/sales"), {owner, admin, cashier}},
        {QStringLiteral("/customers"), {owner, admin, cashier}},
        {QStringLiteral("/products"), {owner, admin, stock}},
        {QStringLiteral("/inventory"), {owner, admin, stock}},
        {QStringLiteral("/custom-barcodes"), {owner, admin, stock}},
        {QStringLiteral("/market-prices"), {owner, admin, stock}},
        {QStringLiteral("/promotions"), {owner, admin, stock}},
        {QStringLiteral("/purchases"), {owner, admin, cashier, stock}},
        {QStringLiteral("/suppliers"), {owner, admin, stock}},
        {QStringLiteral("/reports"), {owner, admin}},
        {QStringLiteral("/expenses"), {owner, admin}},
        {QStringLiteral("/activity"), {owner, admin}},
        {QStringLiteral("/settings"), {owner, admin}},
        // The owner's profile is a section of the settings.
        {QStringLiteral("/profile"), {admin, cashier, stock}},
        {QStringLiteral("/support"), {owner, admin, cashier, stock}},
    };
}

QStringView pathOf(QStringView location)
{
    for (qsizetype i = 0; i < location.size(); ++i) {
        if (location[i] == u'?' || location[i] == u'#')
            return location.left(i);
    }
    return location;
}

} // namespace

const QList<RouteAccessEntry> &routeAccessTable()
{
    // Built on the first call and unchanged afterwards, so the pointer canAccessRoute takes into
    // it stays valid.
    static const QList<RouteAccessEntry> table = buildAccessTable();
    return table;
}

bool canAccessRoute(QStringView location, const QStringList &roles)
{
    const QStringView path = pathOf(location);
    const RouteAccessEntry *governing = nullptr;
    for (const RouteAccessEntry &entry : routeAccessTable()) {
        // The "/" test stops "/products" from governing "/products-old", while "/products" and
        // "/products/7" both match.
        const bool matches =
            path == entry.path || (path.startsWith(entry.path) && path.size() > entry.path.size() &&
                                   path[entry.path.size()] == u'/');
        // Length decides rather than position, so a row for a nested path can stand anywhere in
        // the table.
        if (matches && (!governing || entry.path.size() > governing->path.size()))
            governing = &entry;
    }
    if (!governing)
        return true;
    // One shared role is enough; an empty role list is refused on every governed path.
    for (const QString &role : roles) {
        if (governing->roles.contains(role))
            return true;
    }
    return false;
}

QString landingPathForRole(const QStringList &roles)
{
    if (roles.contains(QStringLiteral("OWNER")) || roles.contains(QStringLiteral("ADMIN")))
        return QStringLiteral("/home");
    // A cashier lands on "/pos"; a stock manager, refused there, lands on "/products".
    return fallbackPathForRole(roles);
}

QString fallbackPathForRole(const QStringList &roles)
{
    for (const QString &path : {QStringLiteral("/pos"), QStringLiteral("/products")}) {
        if (canAccessRoute(path, roles))
            return path;
    }
    return QStringLiteral("/profile");
}

QStringList sessionRoles(const RouterSession &session)
{
    const std::optional<QList<Role>> roles = session.userRoles();
    // Only a missing list falls back to CASHIER; an empty list of a loaded user is passed on as it
    // is.
    return roles ? roleWires(*roles) : QStringList{QStringLiteral("CASHIER")};
}

} // namespace corvanta
