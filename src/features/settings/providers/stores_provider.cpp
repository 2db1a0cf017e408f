/*
 * Loads the store list and the staff page's lists, and runs the actions on staff and invitations.
 * Each load takes a ticket, awaits the service, drops its outcome if the provider has gone or a
 * newer load has begun, and otherwise ends with `changed`. The actions leave the lists untouched:
 * they speak through `toast`, and the caller has to reload to see their effect.
 */
#include "features/settings/providers/stores_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

namespace {

// A failed load shows its words only where no rows stand; rows shown keep the page as it was.
std::optional<QString> shownFailure(const Translator &translator, const std::exception_ptr &failure,
                                    bool nothingShown)
{
    // None still marks a failed load; it only means that there are no words to show.
    if (!nothingShown)
        return std::nullopt;
    return writeErrorMessage(translator, failure, translator.tr(QStringLiteral("common.error")));
}

} // namespace

StoresProvider::StoresProvider(AdminApiService api, const Translator &translator, QObject *parent)
    : QObject(parent)
    , _api(api)
    , _translator(translator)
{}

QCoro::Task<> StoresProvider::load(bool fresh)
{
    QPointer<StoresProvider> self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    // A copy in the coroutine, because `_api` goes away with the provider while the request may
    // still be running.
    const AdminApiService api = _api;
    try {
        const QList<StoreData> stores = co_await api.getStores(fresh);
        if (!self || !_status.isLatest(ticket))
            co_return;
        _stores = stores;
        _status.succeed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("stores load"));
        if (!self || !_status.isLatest(ticket))
            co_return;
        // `_stores` is not cleared on failure, so rows from an earlier load stay and suppress the
        // text.
        _status.fail(shownFailure(_translator, failure, _stores.isEmpty()));
    }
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
    const LoadStatus::Ticket ticket = _status.begin();
    const AdminApiService api = _api;
    // All three run at once; each is awaited, so none is left running unobserved.
    QCoro::Task<QList<UserData>> usersTask = api.getUsers(fresh);
    QCoro::Task<QList<StoreData>> storesTask = api.getStores(fresh);
    // The clock is read once, before anything is awaited, so the invitations are dated by the
    // start of the load.
    QCoro::Task<QList<InvitationData>> invitationsTask = api.getInvitations(_now(), fresh);
    // Keeps the first failure in the order awaited: users, stores, invitations. If stores and
    // invitations both fail, the one from stores is reported and shown.
    std::exception_ptr failure;
    QList<UserData> users;
    QList<StoreData> stores;
    QList<InvitationData> invitations;
    try {
        users = co_await std::move(usersTask);
    } catch (...) {
        failure = std::current_exception();
    }
    // Each await has its own try block, so a failure of the users does not skip the awaits that
    // follow.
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
    // Reported before the staleness check, so a failure is recorded even when its load no longer
    // counts.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("staff load"));
    if (!self || !_status.isLatest(ticket))
        co_return;
    if (failure) {
        // The users alone decide whether the page counts as empty; stores and invitations are not
        // asked.
        _status.fail(shownFailure(_translator, failure, _users.isEmpty()));
    } else {
        // The three lists are replaced together or not at all, so the page never mixes two loads.
        _users = users;
        _stores = stores;
        _invitations = invitations;
        _status.succeed();
    }
    Q_EMIT changed();
}

QCoro::Task<> StaffProvider::deleteUser(QString id)
{
    QPointer<StaffProvider> self(this);
    const AdminApiService api = _api;
    try {
        // Success sends no toast; the awaiting caller learns of it by the normal return.
        co_await api.deleteUser(id);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self)
            Q_EMIT toast(writeErrorMessage(_translator, failure,
                                           _translator.tr(QStringLiteral("staff.deleteFailed"))),
                         false);
        // The toast informs the user, while the rethrow tells the awaiting caller, who must be
        // ready to catch it.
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
        // Only the toast needs the provider; the exception goes on to the caller either way.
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
    // Set and announced before the request, so that the page can mark this invitation as busy.
    _busyInvitationId = id;
    Q_EMIT changed();
    try {
        co_await api.resendInvitation(id);
        if (self)
            Q_EMIT toast(_translator.trParams(QStringLiteral("invite.resent"),
                                              {{QStringLiteral("email"), email}}),
                         true);
    } catch (...) {
        // Unlike deleting and revoking, a failed resend is reported and ends here, so the caller
        // sees a normal return in both cases.
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("invitation resend"));
        if (self)
            Q_EMIT toast(writeErrorMessage(_translator, failure,
                                           _translator.tr(QStringLiteral("common.failed"))),
                         false);
    }
    if (!self)
        co_return;
    // Success and failure both pass through here, so the busy mark is cleared after either toast.
    _busyInvitationId.reset();
    Q_EMIT changed();
}

} // namespace corvanta
