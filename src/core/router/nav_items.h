#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

enum class NavGroup { counter, catalogue, buying, insights, account };

// One destination of the signed-in navigation.
struct NavItem
{
    QString labelKey;
    char16_t icon = 0;
    // May carry a query ("/sales?date=today").
    QString path;
    std::optional<QString> matchOverride = std::nullopt;
    std::optional<QColor> color = std::nullopt;
    // Shown only to users who may not open "/settings".
    bool onlyWithoutSettings = false;
    std::optional<NavGroup> group = std::nullopt;

    // The location prefix that marks the item active.
    QString matchPath() const;
    bool isActiveAt(QStringView location) const;
};

// Every destination of the side navigation, in its fixed order.
const QList<NavItem> &navItems();

// The items of `items` that the roles may see (an empty role list counts as a cashier's unless
// `emptyIsCashier` is false).
QList<NavItem> visibleOf(const QList<NavItem> &items, QStringList roles,
                         bool emptyIsCashier = true);
QList<NavItem> visibleNavItems(const QStringList &roles);

struct NavSections
{
    QList<std::pair<NavGroup, QList<NavItem>>> sections;
    QList<NavItem> account;
};

// The items by group, in group order, without empty groups; the account items apart.
NavSections navSections(const QList<NavItem> &items);

QString navGroupTitleKey(NavGroup group);

} // namespace corvanta
