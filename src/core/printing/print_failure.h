#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace corvanta {

// Why printing failed; screens show the translation key "printers.err." + the code's name.
enum class PrintFailureCode {
    unavailable,
    permissionDenied,
    notFound,
    connectFailed,
    writeFailed,
    invalidProfile,
    unknown,
};

QString printFailureCodeName(PrintFailureCode code);

// Every printing error. The message is a technical detail for the error report, never shown to
// the user on its own.
class PrintFailure : public std::exception
{
public:
    explicit PrintFailure(PrintFailureCode code, QString message = {});

    PrintFailureCode code() const { return _code; }
    const QString &message() const { return _message; }

    QString i18nKey() const;
    // "PrintFailure(connectFailed: timeout)", or "PrintFailure(writeFailed)" without a message.
    QString toString() const;
    const char *what() const noexcept override { return _what.constData(); }

private:
    PrintFailureCode _code;
    QString _message;
    QByteArray _what;
};

} // namespace corvanta
