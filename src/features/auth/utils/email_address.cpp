/*
 * Checks the rough shape of an address with one pattern.
 */
#include "features/auth/utils/email_address.h"

#include <QRegularExpression>

namespace corvanta {

std::optional<QString> emailProblem(const QString &typed)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"));
    const QString email = typed.trimmed();
    if (email.isEmpty())
        return QStringLiteral("validation.required");
    if (!pattern.match(email).hasMatch())
        return QStringLiteral("auth.invalidEmail");
    return std::nullopt;
}

} // namespace corvanta
