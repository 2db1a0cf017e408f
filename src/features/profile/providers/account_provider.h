#pragma once

#include "core/services/user_settings_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <exception>

namespace corvanta {

class AuthProvider;
class Translator;

// The signed-in user's own account changes: the name and a new password, and the two steps of
// moving to another e-mail address. A success goes into the session at once, so that every screen
// shows it, even when the dialog that asked has gone meanwhile; a failure is reported and worded.
class AccountProvider : public QObject
{
    Q_OBJECT

public:
    AccountProvider(UserSettingsApiService api, AuthProvider &auth, const Translator &translator,
                    QObject *parent = nullptr);

    // A request runs.
    bool isBusy() const { return _busy; }
    // The trimmed address the code went to; empty until a code was sent.
    const QString &pendingEmail() const { return _pendingEmail; }

    // Saves the trimmed name, and the password when one was typed; nothing happens while the
    // name is empty or a request runs.
    QCoro::Task<> saveProfile(QString name, QString password);
    // Has a code sent to the trimmed address; nothing happens while it or the password is empty,
    // or a request runs.
    QCoro::Task<> requestEmailChange(QString newEmail, QString currentPassword);
    // Confirms the move with the trimmed code; nothing happens before a code was sent, while the
    // code is empty or a request runs. After the move the provider stays busy: the code is spent.
    QCoro::Task<> verifyEmailChange(QString code);
    // Leaves the code step for the address step; nothing while a request runs.
    void backToRequest();

Q_SIGNALS:
    void changed();
    void profileSaved();
    void codeSent();
    void emailChanged();
    // The worded failure of the last request.
    void failed(const QString &message);

private:
    void setBusy(bool busy);
    void fail(const std::exception_ptr &failure, const QString &fallback);

    UserSettingsApiService _api;
    AuthProvider &_auth;
    const Translator &_translator;
    bool _busy = false;
    QString _pendingEmail;
};

} // namespace corvanta
