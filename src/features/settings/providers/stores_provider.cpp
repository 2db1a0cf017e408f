#include "features/settings/providers/stores_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

StoresProvider::StoresProvider(AdminApiService api, const Translator &translator, QObject *parent)
    : QObject(parent)
    , _api(api)
    , _translator(translator)
{}

QCoro::Task<> StoresProvider::load(bool fresh)
{
    QPointer<StoresProvider> self(this);
    const int generation = ++_generation;
    const AdminApiService api = _api;
    try {
        const QList<StoreData> stores = co_await api.getStores(fresh);
        if (!self || generation != _generation)
            co_return;
        _stores = stores;
        _error.reset();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("stores load"));
        if (!self || generation != _generation)
            co_return;
        if (_stores.isEmpty())
            _error = writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error")));
    }
    _loading = false;
    Q_EMIT changed();
}

StaffProvider::StaffProvider(AdminApiService api, const Translator &translator,
                             std::function<Instant()> now, QObject *parent)
    : QObject(parent)
    , _api(api)
    , _translator(translator)
    , _now(std::move(now))
{}

QCoro::Task<> StaffProvider::load(bool fresh)
{
    QPointer<StaffProvider> self(this);
    const int generation = ++_generation;
    const AdminApiService api = _api;
    // All three run at once; each is awaited, so none is left running unobserved.
    QCoro::Task<QList<UserData>> usersTask = api.getUsers(fresh);
    QCoro::Task<QList<StoreData>> storesTask = api.getStores(fresh);
    QCoro::Task<QList<InvitationData>> invitationsTask = api.getInvitations(_now(), fresh);
    std::exception_ptr failure;
    QList<UserData> users;
    QList<StoreData> stores;
    QList<InvitationData> invitations;
    try {
        users = co_await std::move(usersTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        stores = co_await std::move(storesTask);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    try {
        invitations = co_await std::move(invitationsTask);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("staff load"));
    if (!self || generation != _generation)
        co_return;
    if (failure) {
        if (_users.isEmpty())
            _error = writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error")));
    } else {
        _users = users;
        _stores = stores;
        _invitations = invitations;
        _error.reset();
    }
    _loading = false;
    Q_EMIT changed();
}

QCoro::Task<> StaffProvider::deleteUser(QString id)
{
    QPointer<StaffProvider> self(this);
    const AdminApiService api = _api;
    try {
        co_await api.deleteUser(id);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self)
            Q_EMIT toast(writeErrorMessage(_translator, failure,
                                           _translator.tr(QStringLiteral("staff.deleteFailed"))),
                         false);
        throw;
    }
}

QCoro::Task<> StaffProvider::revokeInvitation(QString id)
{
    QPointer<StaffProvider> self(this);
    const AdminApiService api = _api;
    try {
        co_await api.revokeInvitation(id);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self)
            Q_EMIT toast(writeErrorMessage(_translator, failure,
                                           _translator.tr(QStringLiteral("common.failed"))),
                         false);
        throw;
    }
}

QCoro::Task<> StaffProvider::resendInvitation(QString id, QString email)
{
    QPointer<StaffProvider> self(this);
    const AdminApiService api = _api;
    _busyInvitationId = id;
    Q_EMIT changed();
    try {
        co_await api.resendInvitation(id);
        if (self)
            Q_EMIT toast(_translator.trParams(QStringLiteral("invite.resent"),
                                              {{QStringLiteral("email"), email}}),
                         true);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("invitation resend"));
        if (self)
            Q_EMIT toast(writeErrorMessage(_translator, failure,
                                           _translator.tr(QStringLiteral("common.failed"))),
                         false);
    }
    if (!self)
        co_return;
    _busyInvitationId.reset();
    Q_EMIT changed();
}

} // namespace corvanta
