/*
 * Answers questions about the signed-in user from the session at each call, keeping nothing, so a
 * change of user shows at the next call.
 */
#include "core/layout/shell_nav.h"

#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "domain/role.h"

namespace corvanta {

QStringList ShellNav::roles() const
{
    const std::optional<UserInfo> &user = auth.user();
    return user ? roleWires(user->roles()) : QStringList{QStringLiteral("CASHIER")};
}

QString ShellNav::userName() const
{
    const std::optional<UserInfo> &user = auth.user();
    return user ? user->name : QString();
}

QString ShellNav::roleLabel() const
{
    QStringList labels;
    // The key is in lower case: CASHIER gives staff.cashier.
    for (const QString &role : roles())
        labels.append(translator.tr(QStringLiteral("staff.") + role.toLower()));
    return labels.join(QStringLiteral(" · "));
}

} // namespace corvanta
