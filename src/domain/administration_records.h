#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// A staff member as the administration screens list it. Roles stay wire texts as written.
struct UserData
{
    QString id;
    QString name;
    QString email;
    // Never empty.
    QStringList roles;
    std::optional<QString> assignedStoreId;
    bool isActive = true;

    static UserData fromJson(const JsonObject &json);
};

// A store as the administrator sees it.
struct StoreData
{
    QString id;
    QString name;
    std::optional<QString> address;
    std::optional<QString> phone;
    bool isActive = true;
    bool quickSaleEnabled = true;
    // The backend's text, unparsed; may be empty.
    QString createdAt;

    static StoreData fromJson(const JsonObject &json);
};

// A pending staff invitation.
struct InvitationData
{
    QString id;
    QString email;
    std::optional<QString> name;
    // Never empty; wire texts as written.
    QStringList roles;
    std::optional<QString> storeName;
    Instant expiresAt;

    // An expiry without a zone is the device's local time; a missing or unreadable one is `now`.
    static InvitationData fromJson(const JsonObject &json, Instant now);

    // Whole days until expiry, truncated toward zero: negative once a full day past it.
    qint64 daysLeft(Instant now) const;
};

} // namespace corvanta
