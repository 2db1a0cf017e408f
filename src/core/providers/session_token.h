#pragma once

#include "domain/instant.h"
#include "domain/json.h"
#include "domain/role.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace corvanta {

// The claims of a session token: the JSON object in the second of its three "."-separated parts,
// written in base64 with the URL-safe or the standard alphabet, padding optional. Throws
// std::invalid_argument for a token of another shape.
JsonObject sessionTokenClaims(QStringView token);

// Whether the token's "exp" claim (whole seconds since 1970-01-01 UTC) lies before `now`; at the
// exact second it is still valid. A token that does not decode or has no whole-number "exp"
// counts as expired: nothing can be said about how long it is good for.
bool isSessionTokenExpired(QStringView token, Instant now);

// The roles a token names: "role" as the primary role and "roles" as the full list. Texts match
// the role wire texts in any letter case and never fall back to a default role. A claim that
// cannot be read is reported and gives nothing.
struct SessionTokenRoles
{
    std::optional<Role> role;
    std::optional<QList<Role>> roles;
};
SessionTokenRoles sessionTokenRoles(QStringView token);

} // namespace corvanta
