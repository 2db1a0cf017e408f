#pragma once

#include "domain/json.h"

#include <QString>

#include <QCoroTask>

namespace corvanta {

class ApiClient;

// What the signed-in user changes about their own account on the backend, under "/users/me": the
// name and password, and the two steps of moving to another e-mail address. It keeps nothing and
// catches nothing: failures throw, and the caller carries a success into the session.
class ProfileApiService
{
public:
    explicit ProfileApiService(ApiClient &client)
        : _client(&client)
    {}

    // PATCH "/users/me" with the name, and the password only when one is given. The answer object
    // as it came; empty when the answer has no object.
    QCoro::Task<JsonObject> updateProfile(QString name, QString password) const;

    // POST "/users/me/request-email-change": the backend sends a code to the new address.
    QCoro::Task<> requestEmailChange(QString currentPassword, QString newEmail) const;

    // POST "/users/me/verify-email-change": the code moves the account to the new address.
    QCoro::Task<> verifyEmailChange(QString code, QString newEmail) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
