#pragma once

#include "features/auth/data/auth_api_service.h"

#include <QString>

#include <QCoroTask>

namespace corvanta {

class AuthProvider;

// Hands the backend's answer to the session and gives the landing page of the user's roles.
QCoro::Task<QString> startSession(AuthProvider &auth, SignInResult result);

} // namespace corvanta
