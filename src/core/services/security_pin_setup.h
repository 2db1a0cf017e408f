#pragma once

#include <QString>

#include <QCoroTask>

namespace corvanta {

class ApiClient;

// Creates the signed-in user's security PIN, confirmed with the account password. Failures throw.
QCoro::Task<> setUpSecurityPin(ApiClient &api, QString pin, QString currentPassword);

} // namespace corvanta
