/*
 * Keeps the backend's zone setting beside the zone chosen on screen and moves values between them.
 * Automatic is an empty string in `_selectedZone` but an empty optional in the setting and the
 * request, so each crossing converts it. `load` and `save` replace both values with the answer,
 * and `save` also passes the organisation's zone to the session.
 */
#include "features/settings/providers/shop_clock_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/shop/time_zones.h"

#include <QPointer>

namespace corvanta {

namespace {

// An id that is not in the table yields 0, the same as a zone at UTC.
int tableOffsetMinutes(const QString &zone)
{
    for (const ShopTimeZone &row : shopTimeZoneTable())
        if (row.id == zone)
            return row.utcOffsetMinutes;
    return 0;
}

} // namespace

ShopClockProvider::ShopClockProvider(ApiClient &client, AuthProvider &auth,
                                     const Translator &translator, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _auth(auth)
    , _translator(translator)
{}

bool ShopClockProvider::isDirty() const
{
    // Never dirty before a setting has arrived. A setting without a zone compares as "", so
    // automatic against automatic is clean.
    return _setting && _selectedZone != _setting->timezone.value_or(QString());
}

QString ShopClockProvider::zoneText() const
{
    if (!_selectedZone.isEmpty())
        return _selectedZone + QStringLiteral(" (") +
               formatUtcOffset(tableOffsetMinutes(_selectedZone)) + QLatin1Char(')');
    return _translator.trParams(
        QStringLiteral("settings.shopClockAuto"),
        {{QStringLiteral("zone"), _setting ? _setting->autoTimezone : QString()}});
}

QCoro::Task<> ShopClockProvider::load()
{
    QPointer<ShopClockProvider> self(this);
    // If a second load starts while the first is out, the first one's ticket is no longer the
    // latest and its outcome is dropped.
    const LoadStatus::Ticket ticket = _status.begin();
    const UserSettingsApiService api = _api;
    try {
        const ShopTimezoneSetting answer = co_await api.getShopTimezone();
        // `self` must be tested first, since `_status` is a member of an object that may be gone.
        if (!self || !_status.isLatest(ticket))
            co_return;
        _setting = answer;
        // An unsaved choice is replaced by the loaded one.
        _selectedZone = answer.timezone.value_or(QString());
        _status.succeed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("shop clock load"));
        if (!self || !_status.isLatest(ticket))
            co_return;
        // The card says nothing of a failed read; the zone stays as it was.
        _status.fail(std::nullopt);
    }
    Q_EMIT changed();
}

void ShopClockProvider::select(const QString &zone)
{
    // Choices are refused while an answer is awaited that would overwrite them.
    if (isLoading() || _saving)
        return;
    _selectedZone = zone;
    Q_EMIT changed();
}

QCoro::Task<> ShopClockProvider::save()
{
    if (!isDirty() || _saving)
        co_return;
    QPointer<ShopClockProvider> self(this);
    const UserSettingsApiService api = _api;
    AuthProvider *auth = &_auth;
    const std::optional<QString> zone =
        _selectedZone.isEmpty() ? std::nullopt : std::optional<QString>(_selectedZone);
    _saving = true;
    Q_EMIT changed();
    try {
        const ShopTimezoneSetting answer = co_await api.setShopTimezone(zone);
        // No early return here: the session update below must run with or without the provider.
        if (self) {
            _setting = answer;
            _selectedZone = answer.timezone.value_or(QString());
            _saving = false;
            Q_EMIT changed();
        }
        // The session follows even when the card has gone: the backend has the new zone.
        if (const std::optional<UserInfo> &user = auth->user())
            auth->updateUser(user->copyWith({.organizationTimezone = answer.organizationTimezone}));
        // `saved` comes after the session update, so its listeners find the new zone there. `self`
        // is checked again because the slots called in between may have destroyed the provider.
        if (self)
            Q_EMIT saved();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("shop clock save"));
        if (!self)
            co_return;
        // After a failed request the choice stays selected and dirty, so `save` can be tried
        // again.
        _saving = false;
        Q_EMIT changed();
        Q_EMIT failed(writeErrorMessage(
            _translator, failure, _translator.tr(QStringLiteral("settings.shopClockFailed"))));
    }
}

} // namespace corvanta
