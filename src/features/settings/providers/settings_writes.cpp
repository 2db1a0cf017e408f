/*
 * Carries out single settings writes and turns their exceptions into results, so callers get a
 * text to show instead of a throw. The functions are coroutines that keep references to the
 * client, the translator and, for the PIN, the AuthProvider, so these must live until the task has
 * finished. A malformed answer counts as success for stores and invitations, but not for the PIN.
 */
#include "features/settings/providers/settings_writes.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/services/user_settings_api_service.h"
#include "domain/json_reader.h"
#include "features/settings/data/admin_api_service.h"

namespace corvanta {

namespace {

// The text for the failure being handled, reported under `context`.
QString settingsFailure(const Translator &translator, const QString &context,
                        const QString &fallbackKey)
{
    // `std::current_exception` is null outside a handler, so this function may be called only from
    // within a catch block.
    const std::exception_ptr failure = std::current_exception();
    ErrorReporter::report(failure, context);
    return writeErrorMessage(translator, failure, translator.tr(fallbackKey));
}

} // namespace

QCoro::Task<std::optional<QString>> saveStore(ApiClient &client, const Translator &translator,
                                              StoreFields fields)
{
    const AdminApiService api(client);
    try {
        // Presence alone decides: an id that holds an empty string still takes the update path.
        if (fields.id) {
            co_await api.updateStore(*fields.id, fields.name, fields.address, fields.phone,
                                     fields.isActive, fields.quickSaleEnabled);
        } else {
            co_await api.createStore(fields.name, fields.address, fields.phone);
        }
    } catch (const MalformedResponseException &) {
        // This handler must stand before the catch-all. It reports the problem and then falls
        // through to the shared `std::nullopt`, which callers read as saved.
        ErrorReporter::report(std::current_exception(), QStringLiteral("store save answer"));
    } catch (...) {
        const QString problem = settingsFailure(translator, QStringLiteral("store save"),
                                                QStringLiteral("common.failed"));
        co_return problem;
    }
    co_return std::nullopt;
}

QCoro::Task<InvitationSent> sendInvitation(ApiClient &client, const Translator &translator,
                                           QString email, QStringList roles, QString storeId,
                                           Instant now)
{
    const AdminApiService api(client);
    // The typed address is set first, so it stands when the answer cannot be read, carries no
    // address, or the request fails.
    InvitationSent sent{.email = email};
    try {
        const InvitationData created = co_await api.createInvitation(email, roles, storeId, now);
        if (!created.email.isEmpty())
            sent.email = created.email;
    } catch (const MalformedResponseException &) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("invitation answer"));
    } catch (...) {
        // Only this path fills `error`; a malformed answer is reported above and leaves it empty.
        sent.error = settingsFailure(translator, QStringLiteral("invitation"),
                                     QStringLiteral("common.failed"));
    }
    co_return sent;
}

QCoro::Task<std::optional<QString>> setSecurityPin(ApiClient &client, AuthProvider &auth,
                                                   const Translator &translator,
                                                   std::optional<QString> pin, QString password)
{
    const UserSettingsApiService api(client);
    try {
        co_await api.setSecurityPin(pin, password);
    } catch (...) {
        // Every exception counts as a failure here, and the early return leaves the session's PIN
        // flag as it was.
        const QString problem = settingsFailure(translator, QStringLiteral("security PIN change"),
                                                QStringLiteral("security.updateFailed"));
        co_return problem;
    }
    // Reached only after the write succeeded. The user is read after the await, and if nobody is
    // signed in by then there is nothing to update. Removing the PIN sets the flag to false.
    if (const std::optional<UserInfo> &user = auth.user())
        auth.updateUser(user->copyWith({.hasSecurityPin = pin.has_value()}));
    co_return std::nullopt;
}

} // namespace corvanta
