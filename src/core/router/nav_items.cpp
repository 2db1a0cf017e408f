#include "core/router/nav_items.h"

#include "core/router/route_access.h"

namespace corvanta {

namespace {

// Glyphs of the Material icon font.
namespace Glyph {
constexpr char16_t home = 0xE88A;
constexpr char16_t pointOfSale = 0xF17E;
constexpr char16_t receipt = 0xE8B0;
constexpr char16_t people = 0xE7EF;
constexpr char16_t sell = 0xF05B;
constexpr char16_t inventory = 0xE179;
constexpr char16_t warehouse = 0xEBB8;
constexpr char16_t priceChange = 0xF04A;
constexpr char16_t qrCode = 0xEF6B;
constexpr char16_t shoppingCart = 0xE8CC;
constexpr char16_t truck = 0xE558;
constexpr char16_t wallet = 0xE850;
constexpr char16_t barChart = 0xE26B;
constexpr char16_t history = 0xE889;
constexpr char16_t person = 0xE7FD;
constexpr char16_t settings = 0xE8B8;
} // namespace Glyph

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

QList<NavItem> buildTable()
{
    QList<NavItem> table{
        item("nav.home", Glyph::home, "/home", NavGroup::counter),
        item("nav.pos", Glyph::pointOfSale, "/pos", NavGroup::counter),
        item("nav.sales", Glyph::receipt, "/sales?date=today", NavGroup::counter),
        item("nav.customers", Glyph::people, "/customers", NavGroup::counter),
        item("nav.promotions", Glyph::sell, "/promotions", NavGroup::counter),
        item("nav.products", Glyph::inventory, "/products", NavGroup::catalogue),
        item("nav.inventory", Glyph::warehouse, "/inventory", NavGroup::catalogue),
        item("nav.market-prices", Glyph::priceChange, "/market-prices", NavGroup::catalogue),
        item("nav.custom-barcodes", Glyph::qrCode, "/custom-barcodes", NavGroup::catalogue),
        item("nav.purchases", Glyph::shoppingCart, "/purchases", NavGroup::buying),
        item("nav.suppliers", Glyph::truck, "/suppliers", NavGroup::buying),
        item("nav.expenses", Glyph::wallet, "/expenses", NavGroup::buying),
        item("nav.reports", Glyph::barChart, "/reports", NavGroup::insights),
        item("nav.activity", Glyph::history, "/activity", NavGroup::insights),
        item("nav.profile", Glyph::person, "/profile", NavGroup::account),
        item("nav.settings", Glyph::settings, "/settings", NavGroup::account),
    };
    table[2].matchOverride = QStringLiteral("/sales");
    table[14].onlyWithoutSettings = true;
    return table;
}

} // namespace

QString NavItem::matchPath() const
{
    if (matchOverride)
        return *matchOverride;
    const qsizetype query = path.indexOf(u'?');
    return query < 0 ? path : path.left(query);
}

bool NavItem::isActiveAt(QStringView location) const
{
    return location.startsWith(matchPath());
}

const QList<NavItem> &navItems()
{
    static const QList<NavItem> table = buildTable();
    return table;
}

QList<NavItem> visibleOf(const QList<NavItem> &items, QStringList roles, bool emptyIsCashier)
{
    if (roles.isEmpty() && emptyIsCashier)
        roles = {QStringLiteral("CASHIER")};
    const bool mayOpenSettings = canAccessRoute(u"/settings", roles);
    QList<NavItem> visible;
    for (const NavItem &entry : items) {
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
    case NavGroup::account:
        break;
    }
    return {};
}

} // namespace corvanta
