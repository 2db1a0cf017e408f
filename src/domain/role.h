#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace corvanta {

// A user's role. The declaration order is the order in which texts are matched.
enum class Role { owner, admin, cashier, stockManager, superAdmin };

// "OWNER", "ADMIN", "CASHIER", "STOCK_MANAGER", "SUPER_ADMIN".
QString roleWire(Role role);

// Reads a wire text in any letter case; an unknown or empty text gives a cashier, the role with
// the least access.
Role parseRole(QStringView text);

QStringList roleWires(const QList<Role> &roles);

} // namespace corvanta
