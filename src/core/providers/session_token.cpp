/*
 * Decodes a session token's payload into claims and reads the expiry and the roles from them.
 * sessionTokenClaims() throws std::invalid_argument for a malformed token; the two readers built
 * on it turn that into an answer, expired or no roles. Role problems are also reported, and the
 * primary role and the role list are read independently, so one can survive the other's failure.
 */
#include "core/providers/session_token.h"

#include "core/observability/error_reporter.h"

#include <QByteArray>

#include <chrono>
#include <stdexcept>

namespace corvanta {

namespace {

QByteArray decodeBase64Part(QStringView part)
{
    QByteArray bytes = part.toLatin1();
    // Maps the URL-safe alphabet to the standard one, which the decoder below is told to expect.
    bytes.replace('-', '+').replace('_', '/');
    while (bytes.endsWith('='))
        bytes.chop(1);
    // Four characters carry three bytes, so a single one left over holds just 6 bits, too few for
    // a byte.
    if (bytes.size() % 4 == 1)
        throw std::invalid_argument("session token payload is not base64");
    // Pads to a multiple of four: 6 characters get 2 signs, 8 get none.
    bytes.append(QByteArray((4 - bytes.size() % 4) % 4, '='));
    auto decoded = QByteArray::fromBase64Encoding(
        bytes, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::invalid_argument("session token payload is not base64");
    return *std::move(decoded);
}

// A role wire text in any letter case; unlike parseRole, an unknown text is an error.
Role exactRole(const JsonValue &value, const char *claim)
{
    if (!value.isString())
        throw std::invalid_argument(std::string("session token claim \"") + claim +
                                    "\" is not a text");
    const QString upper = value.toString().toUpper();
    const Role role = parseRole(upper);
    // parseRole gives a role even for an unknown text, so only a matching wire text proves that it
    // was recognised; "cashier" is compared as "CASHIER".
    if (roleWire(role) != upper)
        throw std::invalid_argument(std::string("session token claim \"") + claim +
                                    "\" names no role");
    return role;
}

std::optional<Role> primaryRole(const JsonObject &claims)
{
    const JsonValue value = claims.value(QLatin1String("role"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return exactRole(value, "role");
}

std::optional<QList<Role>> roleList(const JsonObject &claims)
{
    const JsonValue value = claims.value(QLatin1String("roles"));
    if (!value.isArray() || value.toArray().isEmpty())
        return std::nullopt;
    QList<Role> roles;
    // One unreadable element throws and so discards the whole list, not just itself.
    for (const JsonValue &element : value.toArray())
        roles.append(exactRole(element, "roles"));
    return roles;
}

// Must be called inside a catch block, as it reports the exception being handled.
void reportUnreadableRoles()
{
    ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider roles"));
}

} // namespace

JsonObject sessionTokenClaims(QStringView token)
{
    const QList<QStringView> parts = token.split(u'.');
    if (parts.size() != 3)
        throw std::invalid_argument("session token does not have three parts");
    JsonValue payload;
    try {
        payload = parseJson(decodeBase64Part(parts.at(1)));
    } catch (const JsonSyntaxError &) {
        // Turned into the one exception type that both readers below catch.
        throw std::invalid_argument("session token payload is not JSON");
    }
    if (!payload.isMap())
        throw std::invalid_argument("session token payload is not a JSON object");
    return payload.toMap();
}

// Rounds the present up to a whole second: with an expiry of 100, a time of 100.0 is still valid,
// while 100.5 becomes 101 and is expired.
bool isSessionTokenExpired(QStringView token, Instant now)
{
    JsonValue expiry;
    try {
        expiry = sessionTokenClaims(token).value(QLatin1String("exp"));
    } catch (const std::invalid_argument &) {
        return true;
    }
    if (!expiry.isInteger())
        return true;
    // Compared in whole seconds, so that no expiry, however far off, overflows.
    return std::chrono::ceil<std::chrono::seconds>(now).time_since_epoch().count() >
           expiry.toInteger();
}

SessionTokenRoles sessionTokenRoles(QStringView token)
{
    JsonObject claims;
    try {
        claims = sessionTokenClaims(token);
    } catch (const std::invalid_argument &) {
        reportUnreadableRoles();
        return {};
    }
    SessionTokenRoles roles;
    try {
        roles.role = primaryRole(claims);
    } catch (const std::invalid_argument &) {
        reportUnreadableRoles();
    }
    try {
        roles.roles = roleList(claims);
    } catch (const std::invalid_argument &) {
        reportUnreadableRoles();
    }
    return roles;
}

} // namespace corvanta
