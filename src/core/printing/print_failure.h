#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace corvanta {

// Every way a print job can fail; screens only use the names.
enum class PrintFailureCode {
    unavailable,
    permissionDenied,
    notFound,
    connectFailed,
    writeFailed,
    invalidProfile,
    unknown,
};

// The code's name as it appears in translation keys ("connectFailed").
QString printFailureCodeName(PrintFailureCode code);

// A printing error. The message is a technical detail for the error report, never shown alone:
// screens show the translation of `i18nKey()`.
class PrintFailure : public std::exception
{
public:
    explicit PrintFailure(PrintFailureCode code, QString message = {});

    PrintFailureCode code() const { return _code; }
    const QString &message() const { return _message; }

    // "printers.err." followed by the code's name.
    QString i18nKey() const;
    // "PrintFailure(writeFailed)" or "PrintFailure(connectFailed: timeout)".
    QString toString() const;

    const char *what() const noexcept override { return _what.constData(); }

private:
    PrintFailureCode _code;
    QString _message;
    QByteArray _what;
};

} // namespace corvanta
