/*
 * Keeps the busy flag and banner text of a sign-in form and emits changed() after they are
 * updated. A derived class calls begin() before its request and setLoading(false) after it, with
 * showFailure() in between when it failed.
 */
#include "features/auth/providers/auth_form_provider.h"

#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"

namespace corvanta {

AuthFormProvider::AuthFormProvider(const Translator &translator, QObject *parent)
    : QObject(parent)
    , _translator(translator)
{}

void AuthFormProvider::setError(const QString &message)
{
    if (_error == message)
        return;
    _error = message;
    Q_EMIT changed();
}

void AuthFormProvider::begin()
{
    // Both fields change before the one signal, so no listener sees the new request beside the old
    // error.
    _error.clear();
    _loading = true;
    Q_EMIT changed();
}

void AuthFormProvider::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    Q_EMIT changed();
}

void AuthFormProvider::showFailure(const std::exception_ptr &failure, const QString &fallbackKey)
{
    // Rethrowing recovers the type; the pointer must not be null. The first matching handler wins,
    // so ApiException stands before the general one.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        setError(writeErrorMessage(_translator, error, text(fallbackKey)));
    } catch (const std::exception &error) {
        setError(writeErrorMessage(_translator, error, text(QStringLiteral("common.error"))));
    } catch (...) {
        setError(text(QStringLiteral("common.error")));
    }
}

QString AuthFormProvider::text(const QString &key) const
{
    return _translator.tr(key);
}

} // namespace corvanta
