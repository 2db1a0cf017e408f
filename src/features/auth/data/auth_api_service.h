#pragma once

#include "domain/json.h"
#include "domain/store_info.h"
#include "domain/user_info.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace corvanta {

class ApiClient;

// What the backend hands over when a session begins.
struct SignInResult
{
    QString token;
    UserInfo user;
    QList<StoreInfo> stores;

    // Throws MalformedResponseException when a part is missing or of the wrong kind.
    static SignInResult fromJson(const JsonValue &json);
};

// What a new shop owner registers with.
struct Registration
{
    QString name;
    QString email;
    QString password;
    QString organizationName;
    QString storeName;
    // The English name of the country.
    QString country;
};

// The backend's sign-in, registration and password-reset endpoints. Failures throw.
class AuthApiService
{
public:
    explicit AuthApiService(ApiClient &api)
        : _api(&api)
    {}

    QCoro::Task<SignInResult> login(QString email, QString password);
    // True when the backend wants the e-mail address confirmed with a one-time code.
    QCoro::Task<bool> registerAccount(Registration registration);
    QCoro::Task<SignInResult> verifyOtp(QString email, QString code);
    QCoro::Task<> resendOtp(QString email);
    QCoro::Task<> forgotPassword(QString email);
    QCoro::Task<> resetPassword(QString email, QString code, QString password);

private:
    ApiClient *_api;
};

} // namespace corvanta
