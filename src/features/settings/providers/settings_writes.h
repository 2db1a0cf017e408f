#pragma once

#include "domain/instant.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class AuthProvider;
class Translator;

// A store's details as the store form sends them; no id adds a store.
struct StoreFields
{
    std::optional<QString> id{};
    QString name{};
    std::optional<QString> address{};
    std::optional<QString> phone{};
    // For an existing store only.
    bool isActive = true;
    std::optional<bool> quickSaleEnabled{};
};

// Adds or changes a store. None once saved, otherwise the text to show. An answer that cannot be
// read counts as saved: the backend took the store, and a retry would add it twice.
QCoro::Task<std::optional<QString>> saveStore(ApiClient &client, const Translator &translator,
                                              StoreFields fields);

// The answer of an invitation: the address it went to, else the text to show.
struct InvitationSent
{
    QString email{};
    std::optional<QString> error{};
};

// Invites a member of staff. An answer that cannot be read counts as sent, to the address typed:
// the backend took the invitation, and a retry would send a second one.
QCoro::Task<InvitationSent> sendInvitation(ApiClient &client, const Translator &translator,
                                           QString email, QStringList roles, QString storeId,
                                           Instant now);

// Sets the signed-in user's security PIN, or removes it (no PIN), and records in the session
// whether there is one. None once saved, otherwise the text to show.
QCoro::Task<std::optional<QString>> setSecurityPin(ApiClient &client, AuthProvider &auth,
                                                   const Translator &translator,
                                                   std::optional<QString> pin, QString password);

} // namespace corvanta
