#pragma once

#include <QObject>
#include <QString>

#include <exception>

namespace corvanta {

class Translator;

// What every sign-in page's state shares: a busy flag while a request runs and the text of the
// error banner (empty: no banner).
class AuthFormProvider : public QObject
{
    Q_OBJECT

public:
    bool isLoading() const { return _loading; }
    const QString &error() const { return _error; }
    // Shows a translated message in the banner; an empty one hides it.
    void setError(const QString &message);

Q_SIGNALS:
    void changed();

protected:
    AuthFormProvider(const Translator &translator, QObject *parent);

    // A request starts: the banner goes, the busy flag is set.
    void begin();
    void setLoading(bool loading);
    // Words a failure for the banner: the HTTP client's failures with the translated
    // `fallbackKey`, every other failure with "common.error".
    void showFailure(const std::exception_ptr &failure, const QString &fallbackKey);
    QString text(const QString &key) const;

    const Translator &_translator;

private:
    bool _loading = false;
    QString _error;
};

} // namespace corvanta
