/*
 * Loads and saves the shop's tax settings and works out, from the texts of two fields, the
 * smallest change worth sending. Those texts go through fieldChange, which both isDirty and
 * saveFields use, and apply then sends the change and puts the answer into the session and into
 * this object. Both requests are coroutines that may outlive the provider, so they keep copies of
 * what they need and look at a QPointer before touching members again.
 */
#include "features/settings/providers/tax_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "domain/json.h"

#include <QPointer>

#include <cmath>

namespace corvanta {

TaxProvider::TaxProvider(ApiClient &client, AuthProvider &auth, const Translator &translator,
                         QObject *parent)
    : QObject(parent)
    , _api(client)
    , _auth(auth)
    , _translator(translator)
{}

QString TaxProvider::rateText(double rate)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0.3, where seventeen would
    // read 0.30000000000000004.
    return std::floor(rate) == rate ? QString::number(qint64(rate))
                                    : QString::number(rate, 'g', 15);
}

std::optional<double> TaxProvider::validRate(const QString &text)
{
    const std::optional<double> rate = parseDecimal(text.trimmed());
    // Both ends count as valid, so 0 and 100 pass while 100.5 gives nothing, as does text that is
    // no number.
    return rate && *rate >= 0 && *rate <= 100 ? rate : std::nullopt;
}

TaxSettingsChange TaxProvider::fieldChange(const QString &taxIdText, const QString &rateText) const
{
    TaxSettingsChange change;
    if (!_settings)
        return change;
    const QString taxId = taxIdText.trimmed();
    // A missing stored id compares as empty, so an empty field for a shop without an id is no
    // change. Emptying a stored id sets the clear flag instead of sending an empty text.
    if (taxId != _settings->taxId.value_or(QString())) {
        change.clearTaxId = taxId.isEmpty();
        if (!taxId.isEmpty())
            change.taxId = taxId;
    }
    const std::optional<double> rate = validRate(rateText);
    // An unreadable or out-of-range rate is left out, and a changed tax id still goes through
    // without it.
    if (rate && *rate != _settings->defaultRate)
        change.taxRateDefault = rate;
    return change;
}

bool TaxProvider::isDirty(const QString &taxIdText, const QString &rateText) const
{
    const TaxSettingsChange change = fieldChange(taxIdText, rateText);
    // The rate is tested for being present, not for its value, so a change to 0 still counts.
    return change.clearTaxId || change.taxId || change.taxRateDefault;
}

QCoro::Task<> TaxProvider::load()
{
    QPointer<TaxProvider> self(this);
    // The copy lives in the coroutine's frame and stays valid when the provider is destroyed
    // during the wait.
    const UserSettingsApiService api = _api;
    try {
        const ShopTaxSettings answer = co_await api.getTaxSettings();
        if (!self)
            co_return;
        _settings = answer;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("tax settings load"));
        if (!self)
            co_return;
        const std::optional<UserInfo> &user = _auth.user();
        // Without a user this leaves no settings, and fieldChange then reports no change whatever
        // is typed.
        _settings = user ? user->organizationTax : std::nullopt;
    }
    _loading = false;
    Q_EMIT settingsArrived();
    Q_EMIT changed();
}

QCoro::Task<> TaxProvider::apply(TaxSettingsChange change)
{
    // A second save during a running one is dropped, not queued.
    if (_saving)
        co_return;
    QPointer<TaxProvider> self(this);
    const UserSettingsApiService api = _api;
    AuthProvider *auth = &_auth;
    _saving = true;
    Q_EMIT changed();
    try {
        const ShopTaxSettings answer = co_await api.setTaxSettings(change);
        // The session follows even when the card has gone: the backend has the new rules.
        auth->applyTaxSettings(answer);
        if (!self)
            co_return;
        _settings = answer;
        _saving = false;
        Q_EMIT settingsArrived();
        Q_EMIT changed();
        Q_EMIT saved();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("tax settings save"));
        if (!self)
            co_return;
        // The settings keep their old values, so the typed change still counts as dirty and can be
        // saved again.
        _saving = false;
        Q_EMIT changed();
        Q_EMIT failed(writeErrorMessage(_translator, failure,
                                        _translator.tr(QStringLiteral("settings.tax.failed"))));
    }
}

QCoro::Task<> TaxProvider::saveFields(QString taxIdText, QString rateText)
{
    if (!isDirty(taxIdText, rateText))
        co_return;
    const TaxSettingsChange change = fieldChange(taxIdText, rateText);
    co_await apply(change);
}

} // namespace corvanta
