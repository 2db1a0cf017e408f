/*
 * Reads and writes the signed-in user and keeps the role list in step with the primary role.
 * setRoles is the one place that fills the list after construction, and it falls back on the
 * primary role, so role must hold its final value before setRoles runs; fromJson and copyWith both
 * keep that order. Role tests look only at the list. Assigning the public role field alone
 * therefore changes neither the list nor the result of hasAnyRole.
 */
#include "domain/user_info.h"

#include "domain/json_reader.h"
#include "domain/json_writer.h"

namespace corvanta {

QString languageWire(Language language)
{
    return language == Language::bn ? QStringLiteral("BN") : QStringLiteral("EN");
}

void UserInfo::setRoles(const QList<Role> &roles)
{
    // The fallback keeps the list from ever being empty. It uses role as it stands now, so a later
    // change of role is not followed.
    _roles = roles.isEmpty() ? QList<Role>{role} : roles;
}

bool UserInfo::hasAnyRole(const QList<Role> &wanted) const
{
    // One match is enough, and an empty wanted list gives false.
    for (const Role candidate : wanted) {
        if (_roles.contains(candidate))
            return true;
    }
    return false;
}

UserInfo UserInfo::copyWith(const UserInfoChanges &changes) const
{
    UserInfo copy = *this;
    copy.email = changes.email.value_or(email);
    // The optional itself is tested, not the flag inside it, so a change to false takes effect. An
    // empty change means "keep", which is why copyWith cannot set an optional field back to empty.
    copy.hasSecurityPin = changes.hasSecurityPin ? changes.hasSecurityPin : hasSecurityPin;
    copy.name = changes.name.value_or(name);
    copy.organizationTax = changes.organizationTax ? changes.organizationTax : organizationTax;
    copy.organizationTimezone =
        changes.organizationTimezone ? changes.organizationTimezone : organizationTimezone;
    // Must come before the role list is set, since an empty changes.roles falls back on this new
    // value.
    copy.role = changes.role.value_or(role);
    // A given list wins over the single-role rule. With only role changed from cashier to another
    // role, the list becomes that one role; with neither changed, the list copied from this user
    // stays.
    if (changes.roles)
        copy.setRoles(*changes.roles);
    else if (changes.role)
        copy.setRoles({copy.role});
    return copy;
}

UserInfo UserInfo::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    const std::optional<QStringList> roleTexts = stringsOrNull(json, "roles");
    UserInfo user;
    user.id = str(json, "id");
    user.name = str(json, "name");
    user.email = str(json, "email");
    user.role = parseRole(strOrNull(json, "role").value_or(QString()));
    user.organizationId = str(json, "organizationId");
    user.assignedStoreId = strOrNull(json, "assignedStoreId");
    // Compared in capitals, so "bn" and "BN" both select Language::bn. An absent language counts
    // as "EN", and any other text also gives Language::en.
    const QString language = str(json, "language", QStringLiteral("EN")).toUpper();
    user.language = language == u"BN" ? Language::bn : Language::en;
    user.country = strOrNull(json, "country");
    user.organizationTimezone = strOrNull(json, "organizationTimezone");
    user.organizationCurrency = strOrNull(json, "organizationCurrency");
    user.organizationCountry = strOrNull(json, "organizationCountry");
    user.organizationName = strOrNull(json, "organizationName");
    // Anything but an object stands for "no settings" rather than a broken user.
    const JsonValue tax = json.value(QLatin1String("organizationTax"));
    if (tax.isMap())
        user.organizationTax = ShopTaxSettings::fromJson(tax.toMap());
    user.hasSecurityPin = flagOrNull(json, "hasSecurityPin");

    QList<Role> roles;
    // Absent roles leave this list empty, and setRoles then uses the primary role read above.
    for (const QString &text : roleTexts.value_or(QStringList()))
        roles.append(parseRole(text));
    user.setRoles(roles);
    return user;
}

JsonObject UserInfo::toJson() const
{
    JsonArray roleValues;
    for (const QString &wire : roleWires(_roles))
        roleValues.append(wire);
    JsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("email"), email);
    json.insert(QStringLiteral("role"), roleWire(role));
    json.insert(QStringLiteral("roles"), roleValues);
    json.insert(QStringLiteral("organizationId"), organizationId);
    json.insert(QStringLiteral("assignedStoreId"), valueOrNull(assignedStoreId));
    json.insert(QStringLiteral("language"), languageWire(language));
    json.insert(QStringLiteral("country"), valueOrNull(country));
    json.insert(QStringLiteral("organizationTimezone"), valueOrNull(organizationTimezone));
    json.insert(QStringLiteral("organizationCurrency"), valueOrNull(organizationCurrency));
    json.insert(QStringLiteral("organizationCountry"), valueOrNull(organizationCountry));
    json.insert(QStringLiteral("organizationName"), valueOrNull(organizationName));
    // An explicit null keeps the key present. Reading it back finds no object and leaves the
    // settings empty again.
    json.insert(QStringLiteral("organizationTax"), organizationTax
                                                       ? JsonValue(organizationTax->toJson())
                                                       : JsonValue(JsonValue::Null));
    json.insert(QStringLiteral("hasSecurityPin"), valueOrNull(hasSecurityPin));
    return json;
}

} // namespace corvanta
