/*
 * Chooses the line a user sees for a caught failure by trying the cases in a fixed order: no
 * answer at all, maintenance, the server's own message, the kind of failure, and last the caller's
 * fallback. The tests take a plain std::exception and look for the client's type with
 * dynamic_cast, so other exceptions fall through them.
 */
#include "core/network/error_message.h"

#include "core/i18n/translator.h"
#include "core/network/api_exception.h"
#include "domain/json_reader.h"

namespace corvanta {

namespace {

QString serverUnreachable(const Translator &translator)
{
    return translator.tr(QStringLiteral("errors.serverUnreachable"));
}

bool isAnswerlessFailure(const ApiException &error)
{
    switch (error.kind()) {
    case ApiErrorKind::BadCertificate:
    case ApiErrorKind::BadResponse:
    case ApiErrorKind::Cancelled:
        return false;
    default:
        // Time-outs, connection errors and unknown failures come here; an attached response means
        // that the server did answer.
        return !error.response();
    }
}

QString messageByKind(const Translator &translator, const ApiException &error,
                      const QString &fallback)
{
    switch (error.kind()) {
    case ApiErrorKind::BadCertificate:
    case ApiErrorKind::Cancelled:
        return fallback;
    case ApiErrorKind::BadResponse:
        // A 404 gives the fallback and a 502 the unreachable text; a missing status counts as 0
        // and gives the fallback.
        return error.statusCode().value_or(0) < 500 ? fallback : serverUnreachable(translator);
    case ApiErrorKind::Unknown:
        return error.response() ? fallback : serverUnreachable(translator);
    default:
        return serverUnreachable(translator);
    }
}

} // namespace

QString writeErrorMessage(const Translator &translator, const std::exception &error,
                          const QString &fallback)
{
    if (isNoConnectionError(error))
        return translator.tr(QStringLiteral("errors.noInternet"));
    const auto *apiError = dynamic_cast<const ApiException *>(&error);
    // Must stay ahead of the server's message below: a maintenance answer not marked custom gets
    // the standard text even when it carries a message.
    if (isMaintenanceError(error))
        return maintenanceMessageFrom(translator, error);
    if (apiError) {
        const QString message = apiError->errorBody().message.value_or(QString()).trimmed();
        // A message of blanks alone is trimmed to nothing and leaves the wording to the kind of
        // failure.
        if (!message.isEmpty())
            return message;
        return messageByKind(translator, *apiError, fallback);
    }
    // The transfer throws this for a successful answer with broken JSON or too large a body; it is
    // tested apart because the branch above handles only ApiException.
    if (dynamic_cast<const MalformedResponseException *>(&error))
        return serverUnreachable(translator);
    return fallback;
}

QString writeErrorMessage(const Translator &translator, const std::exception_ptr &failure,
                          const QString &fallback)
{
    try {
        // An exception_ptr can be inspected only by rethrowing it; it must not be null.
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return writeErrorMessage(translator, error, fallback);
    } catch (...) {
        return fallback;
    }
}

bool isNoConnectionError(const std::exception &error)
{
    const auto *apiError = dynamic_cast<const ApiException *>(&error);
    return apiError && isAnswerlessFailure(*apiError);
}

bool isMaintenanceError(const std::exception &error)
{
    const auto *apiError = dynamic_cast<const ApiException *>(&error);
    // All three must hold: a 503 with another code, or without a JSON object as its body, is
    // worded like any other bad response.
    return apiError && apiError->kind() == ApiErrorKind::BadResponse &&
           apiError->statusCode() == 503 &&
           apiError->errorBody().code == QLatin1String("MAINTENANCE_MODE");
}

QString maintenanceMessageFrom(const Translator &translator, const std::exception &error)
{
    const auto *apiError = dynamic_cast<const ApiException *>(&error);
    // An exception of another type counts as an empty body and so gets the standard text.
    const ApiErrorBody body = apiError ? apiError->errorBody() : ApiErrorBody();
    return resolveMaintenanceMessage(translator, body.custom, body.message.value_or(QString()));
}

QString resolveMaintenanceMessage(const Translator &translator, bool custom, const QString &message)
{
    const QString trimmed = message.trimmed();
    if (custom && !trimmed.isEmpty())
        return trimmed;
    return translator.tr(QStringLiteral("maintenance.message"));
}

} // namespace corvanta
