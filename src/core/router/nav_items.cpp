/*
 * Holds the side navigation's fixed table and derives from it what a user sees. visibleOf()
 * filters entries by role, navSections() splits them into groups and an account part, and
 * isActiveAt() tells whether an entry fits the current location. The table is built once and not
 * changed afterwards; filtering and grouping return new lists.
 */
#include "core/router/nav_items.h"

#include "core/router/route_access.h"
#include "core/theme/app_icons.h"

namespace corvanta {

namespace {

// The group is the last field, so the three optional settings before it are spelled out with their
// defaults; buildNavTable() changes them afterwards where needed.
NavItem item(const char *key, char16_t icon, const char *path, NavGroup group)
{
    return NavItem{QString::fromLatin1(key),
                   icon,
                   QString::fromLatin1(path),
                   std::nullopt,
                   std::nullopt,
                   false,
                   group};
}

QList<NavItem> buildNavTable()
{
    QList<NavItem> table{
        item("nav.home", AppIcons::home, "/home", NavGroup::counter),
        item("nav.pos", AppIcons::pointOfSale, "/pos", NavGroup::counter),
        item("nav.sales", AppIcons::receipt, "/sales?date=today", NavGroup::counter),
        item("nav.customers", AppIcons::group, "/customers", NavGroup::counter),
        item("nav.promotions", AppIcons::sell, "/promotions", NavGroup::counter),
        item("nav.products", AppIcons::inventory, "/products", NavGroup::catalogue),
        item("nav.inventory", AppIcons::warehouse, "/inventory", NavGroup::catalogue),
        item("nav.market-prices", AppIcons::priceChange, "/market-prices", NavGroup::catalogue),
        item("nav.custom-barcodes", AppIcons::qrCode, "/custom-barcodes", NavGroup::catalogue),
        item("nav.purchases", AppIcons::shoppingCart, "/purchases", NavGroup::buying),
        item("nav.suppliers", AppIcons::localShipping, "/suppliers", NavGroup::buying),
        item("nav.expenses", AppIcons::accountBalanceWallet, "/expenses", NavGroup::buying),
        item("nav.reports", AppIcons::barChart, "/reports", NavGroup::insights),
        item("nav.activity", AppIcons::history, "/activity", NavGroup::insights),
        item("nav.profile", AppIcons::person, "/profile", NavGroup::account),
        item("nav.settings", AppIcons::settings, "/settings", NavGroup::account),
    };
    // These indexes count from the top of the table: 2 is sales and 14 is profile. An entry
    // inserted above either one shifts it, so the index must be changed along with the table.
    table[2].matchOverride = QStringLiteral("/sales");
    table[14].onlyWithoutSettings = true;
    return table;
}

} // namespace

QString NavItem::matchPath() const
{
    if (matchOverride)
        return *matchOverride;
    // Cuts the query off, since matching goes by path: "/sales?date=today" gives "/sales".
    const qsizetype query = path.indexOf(u'?');
    return query < 0 ? path : path.left(query);
}

bool NavItem::isActiveAt(QStringView location) const
{
    // A prefix test keeps the entry active on deeper pages and with a query: "/sales/12" still
    // marks "/sales".
    return location.startsWith(matchPath());
}

const QList<NavItem> &navItems()
{
    static const QList<NavItem> table = buildNavTable();
    return table;
}

QList<NavItem> visibleOf(const QList<NavItem> &items, QStringList roles, bool emptyIsCashier)
{
    // Changes the local copy, not the caller's list.
    if (roles.isEmpty() && emptyIsCashier)
        roles = {QStringLiteral("CASHIER")};
    const bool mayOpenSettings = canAccessRoute(u"/settings", roles);
    QList<NavItem> visible;
    for (const NavItem &entry : items) {
        // For the full table this keeps exactly one of profile and settings, since both depend on
        // the same answer for "/settings".
        const bool keep =
            entry.onlyWithoutSettings ? !mayOpenSettings : canAccessRoute(entry.matchPath(), roles);
        if (keep)
            visible.append(entry);
    }
    return visible;
}

QList<NavItem> visibleNavItems(const QStringList &roles)
{
    return visibleOf(navItems(), roles);
}

NavSections navSections(const QList<NavItem> &items)
{
    NavSections result;
    // This list sets the order of the sections; an entry without a group equals none of them and
    // lands nowhere in the result.
    for (NavGroup group :
         {NavGroup::counter, NavGroup::catalogue, NavGroup::buying, NavGroup::insights}) {
        QList<NavItem> members;
        for (const NavItem &entry : items) {
            if (entry.group == group)
                members.append(entry);
        }
        if (!members.isEmpty())
            result.sections.append({group, members});
    }
    for (const NavItem &entry : items) {
        if (entry.group == NavGroup::account)
            result.account.append(entry);
    }
    return result;
}

QString navGroupTitleKey(NavGroup group)
{
    switch (group) {
    case NavGroup::counter:
        return QStringLiteral("nav.groupCounter");
    case NavGroup::catalogue:
        return QStringLiteral("nav.groupCatalogue");
    case NavGroup::buying:
        return QStringLiteral("nav.groupBuying");
    case NavGroup::insights:
        return QStringLiteral("nav.groupInsights");
    // Account entries stand apart from the sections, so their group gets an empty key.
    case NavGroup::account:
        break;
    }
    return {};
}

} // namespace corvanta
