/*
 * Reads staff members, stores and staff invitations from JSON objects. Users and invitations share
 * one rule for their roles, which gives a list with at least one entry. An invitation's expiry
 * takes the longest path: its text is parsed to an instant, moved to local time when it names no
 * zone, and replaced by the caller's current time when it cannot be used.
 */
#include "domain/administration_records.h"

#include "domain/json_reader.h"

#include <QDateTime>

namespace corvanta {

namespace {

QStringList rolesOrPrimary(const std::optional<QStringList> &roles, const QString &role)
{
    // A missing list and an empty one are treated alike: roles [] with role "CASHIER" gives
    // ["CASHIER"].
    return roles && !roles->isEmpty() ? *roles : QStringList{role};
}

// A zone can only follow a time of day; a sign or "Z" after the date's end marks one.
bool hasZone(const QString &text)
{
    // The hyphens of the date come before the "T" or space and must not count, or
    // "YYYY-MM-DDT10:00" would seem to have a zone.
    bool inTime = false;
    for (const QChar c : text) {
        if (c == u'T' || c == u' ')
            inTime = true;
        else if (inTime && (c == u'Z' || c == u'z' || c == u'+' || c == u'-'))
            return true;
    }
    return false;
}

std::optional<Instant> localInstant(const CivilTime &fields)
{
    // QTime holds only milliseconds, so the rest is added below: 123456 microseconds become 123 ms
    // here and 456 microseconds there.
    const QDateTime local(
        QDate(int(fields.year), fields.month, fields.day),
        QTime(fields.hour, fields.minute, fields.second, fields.microsecond / 1000), Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return Instant(std::chrono::milliseconds(local.toMSecsSinceEpoch())) +
           std::chrono::microseconds(fields.microsecond % 1000);
}

std::optional<Instant> expiryInstant(const QString &text)
{
    const std::optional<Instant> parsed = parseIsoInstant(text);
    if (!parsed || hasZone(text))
        return parsed;
    // The UTC fields serve as the clock digits of the text, which are then read in the device's
    // zone: at six hours ahead of UTC, 10:00 becomes the instant 04:00 UTC.
    return localInstant(utcFields(*parsed));
}

} // namespace

UserData UserData::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    UserData user;
    user.id = str(json, "id");
    user.name = str(json, "name", QString());
    user.email = str(json, "email", QString());
    strOrNull(json, "phone");
    const QString role = str(json, "role", QStringLiteral("CASHIER"));
    user.roles = rolesOrPrimary(stringsOrNull(json, "roles"), role);
    user.assignedStoreId = strOrNull(json, "assignedStoreId");
    // Read but not kept, so the record carries no password.
    strOrNull(json, "initialPassword");
    user.isActive = flag(json, "isActive", true);
    return user;
}

StoreData StoreData::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    StoreData store;
    store.id = str(json, "id");
    store.name = str(json, "name", QString());
    store.address = strOrNull(json, "address");
    store.phone = strOrNull(json, "phone");
    store.isActive = flag(json, "isActive", true);
    store.quickSaleEnabled = flag(json, "quickSaleEnabled", true);
    store.createdAt = str(json, "createdAt", QString());
    return store;
}

InvitationData InvitationData::fromJson(const JsonObject &json, Instant now)
{
    using namespace JsonReader;
    const std::optional<QStringList> roles = stringsOrNull(json, "roles");
    InvitationData invitation;
    invitation.roles = rolesOrPrimary(roles, str(json, "role", QStringLiteral("CASHIER")));
    invitation.id = str(json, "id");
    invitation.email = str(json, "email", QString());
    invitation.name = strOrNull(json, "name");
    strOrNull(json, "phone");
    strOrNull(json, "assignedStoreId");
    invitation.storeName = strOrNull(json, "storeName");
    str(json, "status", QStringLiteral("PENDING"));
    invitation.expiresAt = expiryInstant(str(json, "expiresAt", QString())).value_or(now);
    return invitation;
}

qint64 InvitationData::daysLeft(Instant now) const
{
    constexpr qint64 kMicrosPerDay = 86'400'000'000LL;
    // 36 hours ahead gives 1, 12 hours past still gives 0, and 36 hours past gives -1.
    return (expiresAt - now).count() / kMicrosPerDay;
}

} // namespace corvanta
