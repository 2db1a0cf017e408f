#pragma once

#include "core/services/user_settings_api_service.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

namespace corvanta {

class ApiClient;
class AuthProvider;
class Translator;

// Ends the user's sessions on every other device; this device keeps its session with the token
// the backend hands back.
class DevicesProvider : public QObject
{
    Q_OBJECT

public:
    DevicesProvider(ApiClient &client, AuthProvider &auth, const Translator &translator,
                    QObject *parent = nullptr);

    bool isBusy() const { return _busy; }
    QCoro::Task<> revokeOthers();

Q_SIGNALS:
    void changed();
    void revoked();
    void failed(const QString &message);

private:
    UserSettingsApiService _api;
    AuthProvider &_auth;
    const Translator &_translator;
    bool _busy = false;
};

} // namespace corvanta
