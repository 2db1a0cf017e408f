/*
 * Checks how a session token's claims are read, for its expiry and for its roles. Tokens are
 * mostly built by tokenWith from a set of claims, and the malformed ones are written out by hand.
 * A token that cannot be read counts as expired and names no roles, so a caller never gets a
 * default in place of a missing claim.
 */
#include "core/providers/session_token.h"

#include "support/session_fixture.h"

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

JsonObject claims(std::initializer_list<std::pair<QString, JsonValue>> entries)
{
    JsonObject object;
    for (const auto &[key, value] : entries)
        object.insert(key, value);
    return object;
}

TEST(SessionToken, ExpiresAfterItsExpirySecondAndWhenItCannotBeRead)
{
    // This is kNow in seconds, so the first three cases fall just before, on and just after the
    // expiry. The token is still valid at that exact instant.
    const qint64 exp = 1'735'689'600;
    const QString expiring = tokenWith(claims({{"exp", exp}}));
    // The standard alphabet with padding, as some servers write it.
    const QString standard =
        QStringLiteral("h.") +
        QString::fromLatin1(
            toJsonBytes(claims({{"exp", exp}, {"n", QStringLiteral("~~~>")}})).toBase64()) +
        QStringLiteral(".s");
    // An expiry of 2^62 seconds does not fit into 64 bits as microseconds, so the comparison must
    // not wrap round into the past. An expiry given as text or with a fraction is refused, not
    // converted. The two-part token carries a good payload, so the number of parts is what rejects
    // it.
    const struct
    {
        const char *name;
        QString token;
        Instant now;
        bool expired;
    } cases[] = {
        {"a second before", expiring, kNow - 1s, false},
        {"at the exact second", expiring, kNow, false},
        {"a microsecond after", expiring, kNow + 1us, true},
        {"standard alphabet with padding", standard, kNow, false},
        {"standard alphabet, expired", standard, kNow + 1s, true},
        {"expiry far beyond any clock", tokenWith(claims({{"exp", qint64(1) << 62}})), kNow, false},
        {"no expiry", tokenWith(claims({{"sub", QStringLiteral("u1")}})), kNow, true},
        {"expiry as text", tokenWith(claims({{"exp", QStringLiteral("1735689600")}})), kNow, true},
        {"expiry with a fraction", tokenWith(claims({{"exp", 1735689600.5}})), kNow, true},
        {"two parts", QStringLiteral("a.") + expiring.split('.').at(1), kNow, true},
        {"four parts", expiring + QStringLiteral(".x"), kNow, true},
        {"payload not base64", QStringLiteral("a.*&^.b"), kNow, true},
        {"payload not JSON", QStringLiteral("a.bm90IGpzb24.b"), kNow, true},
        {"payload an array", QStringLiteral("a.WzFd.b"), kNow, true},
        {"empty", QString(), kNow, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSessionTokenExpired(c.token, c.now), c.expired);
    }
}

TEST(SessionToken, RolesMatchTheWireTextsInAnyCaseAndNeverDefault)
{
    using Roles = std::optional<QList<Role>>;
    const JsonArray ownerAdmin{QStringLiteral("OWNER"), QStringLiteral("admin")};
    // The two claims are judged separately, so a good role survives an empty roles list. One
    // unknown entry voids the whole list: OWNER with X gives no roles, not just the owner. An
    // empty list also reads as absent.
    const struct
    {
        const char *name;
        JsonObject claims;
        std::optional<Role> role;
        Roles roles;
    } cases[] = {
        {"role and roles", claims({{"role", QStringLiteral("owner")}, {"roles", ownerAdmin}}),
         Role::owner, QList<Role>{Role::owner, Role::admin}},
        {"mixed case", claims({{"role", QStringLiteral("Stock_Manager")}}), Role::stockManager,
         std::nullopt},
        {"unknown role", claims({{"role", QStringLiteral("boss")}}), std::nullopt, std::nullopt},
        {"role not a text", claims({{"role", 5}}), std::nullopt, std::nullopt},
        {"no claims", claims({}), std::nullopt, std::nullopt},
        {"empty roles", claims({{"role", QStringLiteral("ADMIN")}, {"roles", JsonArray{}}}),
         Role::admin, std::nullopt},
        {"roles with an unknown one",
         claims({{"roles", JsonArray{QStringLiteral("OWNER"), QStringLiteral("X")}}}), std::nullopt,
         std::nullopt},
        {"roles not a list", claims({{"roles", QStringLiteral("OWNER")}}), std::nullopt,
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SessionTokenRoles roles = sessionTokenRoles(tokenWith(c.claims));
        EXPECT_EQ(roles.role, c.role);
        EXPECT_EQ(roles.roles, c.roles);
    }
    // Text without the token's three parts yields neither claim and raises no error.
    const SessionTokenRoles unreadable = sessionTokenRoles(u"not a token");
    EXPECT_FALSE(unreadable.role);
    EXPECT_FALSE(unreadable.roles);
}

} // namespace
