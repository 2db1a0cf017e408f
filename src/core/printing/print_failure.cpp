/*
 * Gives each failure code a fixed name and builds both the translation key and the exception's
 * text from it, so renaming a code here also changes the key that translations are looked up by.
 */
#include "core/printing/print_failure.h"

namespace corvanta {

QString printFailureCodeName(PrintFailureCode code)
{
    // Without a default label, compilers that warn about unhandled enumerators can point out a new
    // code. `unknown` ends at the final return.
    switch (code) {
    case PrintFailureCode::unavailable:
        return QStringLiteral("unavailable");
    case PrintFailureCode::permissionDenied:
        return QStringLiteral("permissionDenied");
    case PrintFailureCode::notFound:
        return QStringLiteral("notFound");
    case PrintFailureCode::connectFailed:
        return QStringLiteral("connectFailed");
    case PrintFailureCode::writeFailed:
        return QStringLiteral("writeFailed");
    case PrintFailureCode::invalidProfile:
        return QStringLiteral("invalidProfile");
    case PrintFailureCode::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// `_what` must stay the last member: toString() reads `_code` and `_message`, and members are
// initialised in declaration order.
PrintFailure::PrintFailure(PrintFailureCode code, QString message)
    : _code(code)
    , _message(std::move(message))
    , _what(toString().toUtf8())
{}

QString PrintFailure::i18nKey() const
{
    return QStringLiteral("printers.err.") + printFailureCodeName(_code);
}

QString PrintFailure::toString() const
{
    const QString detail = _message.isEmpty() ? QString() : QStringLiteral(": ") + _message;
    return QStringLiteral("PrintFailure(") + printFailureCodeName(_code) + detail +
           QLatin1Char(')');
}

} // namespace corvanta
