/*
 * Turns roles into wire texts and back. The texts stand only in roleWire, and parseRole searches
 * through it, so both directions agree.
 */
#include "domain/role.h"

#include <array>

namespace corvanta {

namespace {

// parseRole tries only these, so a role left out would be written correctly but read back as
// cashier.
constexpr std::array kRoles = {Role::owner, Role::admin, Role::cashier, Role::stockManager,
                               Role::superAdmin};

} // namespace

QString roleWire(Role role)
{
    switch (role) {
    case Role::owner:
        return QStringLiteral("OWNER");
    case Role::admin:
        return QStringLiteral("ADMIN");
    case Role::cashier:
        return QStringLiteral("CASHIER");
    case Role::stockManager:
        return QStringLiteral("STOCK_MANAGER");
    case Role::superAdmin:
        return QStringLiteral("SUPER_ADMIN");
    }
    // Reached only by a value that is none of the enumerators.
    return QStringLiteral("CASHIER");
}

Role parseRole(QStringView text)
{
    const QString upper = text.toString().toUpper();
    for (const Role role : kRoles) {
        if (roleWire(role) == upper)
            return role;
    }
    return Role::cashier;
}

QStringList roleWires(const QList<Role> &roles)
{
    QStringList wires;
    wires.reserve(roles.size());
    for (const Role role : roles)
        wires.append(roleWire(role));
    return wires;
}

} // namespace corvanta
