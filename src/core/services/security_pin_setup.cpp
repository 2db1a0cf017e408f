/*
 * Posts the new PIN and the account password together in one JSON body; the answer is not read, so
 * finishing without an exception means success.
 */
#include "core/services/security_pin_setup.h"

#include "core/network/api_client.h"

namespace corvanta {

QCoro::Task<> setUpSecurityPin(ApiClient &api, QString pin, QString currentPassword)
{
    const JsonObject body{{QStringLiteral("securityPin"), pin},
                          {QStringLiteral("currentPassword"), currentPassword}};
    const QString path = QStringLiteral("/users/me/security-pin");
    ApiRequestOptions options{.body = body};
    co_await api.post(path, std::move(options));
}

} // namespace corvanta
