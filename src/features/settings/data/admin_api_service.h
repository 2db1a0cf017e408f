#pragma once

#include "domain/administration_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// The administration screens' backend: the organisation's stores, its staff and the invitations
// sent to new staff. It keeps nothing and catches nothing.
class AdminApiService
{
public:
    explicit AdminApiService(ApiClient &client)
        : _client(&client)
    {}

    // `fresh` asks the backend itself rather than the response cache: after a change.
    QCoro::Task<QList<StoreData>> getStores(bool fresh = false) const;
    // Address and phone are sent only when given.
    QCoro::Task<StoreData> createStore(QString name, std::optional<QString> address,
                                       std::optional<QString> phone) const;
    // Absent address and phone are sent as null; the quick-sale flag only when given.
    QCoro::Task<StoreData> updateStore(QString id, QString name, std::optional<QString> address,
                                       std::optional<QString> phone, bool isActive,
                                       std::optional<bool> quickSaleEnabled) const;
    QCoro::Task<QList<UserData>> getUsers(bool fresh = false) const;
    QCoro::Task<> deleteUser(QString id) const;
    // `now` dates expiries that come without a zone or cannot be read.
    QCoro::Task<QList<InvitationData>> getInvitations(Instant now, bool fresh = false) const;
    QCoro::Task<InvitationData> createInvitation(QString email, QStringList roles,
                                                 QString assignedStoreId, Instant now) const;
    QCoro::Task<> resendInvitation(QString id) const;
    QCoro::Task<> revokeInvitation(QString id) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
