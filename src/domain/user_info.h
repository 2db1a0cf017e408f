#pragma once

#include "domain/json.h"
#include "domain/role.h"
#include "domain/shop_tax_settings.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// The user's language on the backend, written "EN" or "BN".
enum class Language { en, bn };

QString languageWire(Language language);

// The fields of a user that copyWith can replace; an empty field keeps the old value.
struct UserInfoChanges
{
    std::optional<QString> email = std::nullopt;
    std::optional<bool> hasSecurityPin = std::nullopt;
    std::optional<QString> name = std::nullopt;
    std::optional<ShopTaxSettings> organizationTax = std::nullopt;
    std::optional<QString> organizationTimezone = std::nullopt;
    std::optional<Role> role = std::nullopt;
    std::optional<QList<Role>> roles = std::nullopt;
};

// The signed-in user.
struct UserInfo
{
    QString id;
    QString name;
    QString email;
    Role role = Role::cashier;
    QString organizationId;
    std::optional<QString> assignedStoreId;
    Language language = Language::en;
    std::optional<QString> country;
    std::optional<QString> organizationTimezone;
    std::optional<QString> organizationCurrency;
    std::optional<QString> organizationCountry;
    std::optional<QString> organizationName;
    std::optional<ShopTaxSettings> organizationTax;
    std::optional<bool> hasSecurityPin;

    // Every role the user holds; never empty.
    const QList<Role> &roles() const { return _roles; }
    // An empty list leaves the user with its primary role alone.
    void setRoles(const QList<Role> &roles);

    // True when the user holds at least one of the roles; the one role test.
    bool hasAnyRole(const QList<Role> &wanted) const;

    // A changed role without changed roles makes the new role the only one.
    UserInfo copyWith(const UserInfoChanges &changes) const;

    static UserInfo fromJson(const JsonObject &json);
    JsonObject toJson() const;

    friend bool operator==(const UserInfo &, const UserInfo &) = default;

private:
    QList<Role> _roles{Role::cashier};
};

} // namespace corvanta
