#pragma once

#include "core/providers/load_status.h"
#include "features/settings/data/admin_api_service.h"

#include <QObject>

#include <optional>

namespace corvanta {

class Translator;

// The organisation's stores for the stores page. A reload keeps the shown cards until its answer
// arrives; an answer older than the newest request is dropped.
class StoresProvider : public QObject
{
    Q_OBJECT

public:
    StoresProvider(AdminApiService api, const Translator &translator, QObject *parent = nullptr);

    const QList<StoreData> &stores() const { return _stores; }
    // Until the first load has come back; a reload keeps the cards shown.
    bool isLoading() const { return !_status.hasAnswered(); }
    const std::optional<QString> &error() const { return _status.error(); }

    // `fresh` after a change, so the answer is the backend's and not a cached one.
    QCoro::Task<> load(bool fresh = false);

Q_SIGNALS:
    void changed();

private:
    AdminApiService _api;
    const Translator &_translator;
    QList<StoreData> _stores;
    LoadStatus _status;
};

// The staff page's three lists, loaded together.
class StaffProvider : public QObject
{
    Q_OBJECT

public:
    StaffProvider(AdminApiService api, const Translator &translator, std::function<Instant()> now,
                  QObject *parent = nullptr);

    const QList<UserData> &users() const { return _users; }
    const QList<StoreData> &stores() const { return _stores; }
    const QList<InvitationData> &invitations() const { return _invitations; }
    // Until the first load has come back; a reload keeps the lists shown.
    bool isLoading() const { return !_status.hasAnswered(); }
    const std::optional<QString> &error() const { return _status.error(); }
    // The invitation whose resend runs.
    const std::optional<QString> &busyInvitationId() const { return _busyInvitationId; }
    Instant now() const { return _now(); }

    QCoro::Task<> load(bool fresh = false);
    // Runs the removal; a failure is worded, reported and thrown on to the asking dialog.
    QCoro::Task<> deleteUser(QString id);
    QCoro::Task<> revokeInvitation(QString id);
    QCoro::Task<> resendInvitation(QString id, QString email);

Q_SIGNALS:
    void changed();
    void toast(const QString &message, bool success);

private:
    AdminApiService _api;
    const Translator &_translator;
    std::function<Instant()> _now;
    QList<UserData> _users;
    QList<StoreData> _stores;
    QList<InvitationData> _invitations;
    LoadStatus _status;
    std::optional<QString> _busyInvitationId;
};

} // namespace corvanta
