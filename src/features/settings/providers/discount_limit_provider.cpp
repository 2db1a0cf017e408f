/*
 * Loads and saves the cashier discount limit and judges the text typed for it. `load` and `save`
 * both adopt the value in the backend's answer and announce it with `valueArrived` before
 * `changed`. `isDirty` and `save` rely on `isValid` before they dereference what `parsed` returns.
 */
#include "features/settings/providers/discount_limit_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

DiscountLimitProvider::DiscountLimitProvider(ApiClient &client, const Translator &translator,
                                             QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
{}

// " 15 " gives 15; "", "7.5", "15%" and numbers too large for an int give no value.
std::optional<int> DiscountLimitProvider::parsed(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool DiscountLimitProvider::isValid(const QString &text)
{
    // Both ends are allowed: "0" and "100" pass, while "-1" and "101" parse but are refused.
    const std::optional<int> value = parsed(text);
    return value && *value >= 0 && *value <= 100;
}

bool DiscountLimitProvider::isDirty(const QString &text) const
{
    // The order matters: `isValid` guards the dereference of `parsed`. Numbers are compared, not
    // text, so with 15 held "015" is not dirty and "20" is.
    return isValid(text) && _serverValue && *parsed(text) != *_serverValue;
}

QCoro::Task<> DiscountLimitProvider::load()
{
    QPointer<DiscountLimitProvider> self(this);
    const UserSettingsApiService api = _api;
    try {
        const DiscountLimitSetting answer = co_await api.getDiscountLimit();
        if (!self)
            co_return;
        _serverValue = answer.cashierDiscountPercent;
        _loading = false;
        Q_EMIT valueArrived(answer.cashierDiscountPercent);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("discount limit load"));
        if (!self)
            co_return;
        // A failed load is only reported: no `failed` signal is sent, and `_serverValue` keeps
        // what it had.
        _loading = false;
    }
    Q_EMIT changed();
}

QCoro::Task<> DiscountLimitProvider::save(QString text)
{
    // Refused calls end without a signal. `isDirty` is not asked, so an unchanged value is sent
    // again.
    if (!isValid(text) || _saving)
        co_return;
    QPointer<DiscountLimitProvider> self(this);
    const UserSettingsApiService api = _api;
    const int percent = *parsed(text);
    _saving = true;
    Q_EMIT changed();
    try {
        const DiscountLimitSetting answer = co_await api.setDiscountLimit(percent);
        if (!self)
            co_return;
        // Taken from the answer, not from `percent`, so later comparisons use what the backend
        // returned.
        _serverValue = answer.cashierDiscountPercent;
        _saving = false;
        Q_EMIT valueArrived(answer.cashierDiscountPercent);
        Q_EMIT changed();
        Q_EMIT saved();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("discount limit save"));
        if (!self)
            co_return;
        // `_serverValue` is untouched after a failed request, so a differing text stays dirty and
        // can be saved again.
        _saving = false;
        Q_EMIT changed();
        Q_EMIT failed(writeErrorMessage(
            _translator, failure, _translator.tr(QStringLiteral("settings.discountLimitFailed"))));
    }
}

} // namespace corvanta
