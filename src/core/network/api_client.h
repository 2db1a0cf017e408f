#pragma once

#include "core/network/api_cache_manager.h"
#include "core/network/api_request.h"
#include "core/network/api_response.h"
#include "core/network/http_transfer.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class ApiException;
class Clock;
class Preferences;
class SecretStore;

// Asks the user for the security PIN; nothing when the prompt was dismissed.
using SecurityPinPrompt =
    std::function<QCoro::Task<std::optional<QString>>(SecurityPinReason reason)>;

struct ApiClientSettings
{
    // From resolveApiBase; every request path is relative to it.
    QUrl baseAddress{};
    TransferTimeouts timeouts{};
};

// The one HTTP client of the backend, alive for the whole run. Every request carries the
// session's bearer token and the active store, read afresh each time, and only ever goes to the
// base address. GET answers are served from and kept in the response cache. A status outside
// 200-299 and every transport failure throw ApiException, after the client's reactions: a 401
// calls the unauthorised hook, maintenance and a deactivated organisation call theirs, and a
// request for the security PIN opens one prompt for all waiting requests and sends each of them
// once more with the PIN.
class ApiClient : public QObject
{
    Q_OBJECT
public:
    ApiClient(ApiClientSettings settings, const SecretStore &secrets,
              const Preferences &preferences, const Clock &clock, QObject *parent = nullptr);
    // Open requests fail as cancelled.
    ~ApiClient() override;
    // Open requests fail as cancelled now: their waiting code resumes while what it reaches
    // still exists, which the owner of the client can see to before it takes anything down.
    void cancelOpenRequests();

    // Called once at start-up, before the first request: binds the unauthorised hook and
    // empties the cache.
    void initialize(std::function<void()> onUnauthorized);
    void setSecurityPinPrompt(SecurityPinPrompt prompt) { _securityPinPrompt = std::move(prompt); }
    // Receives the server's message for a deactivated organisation.
    void setForcedLogoutHook(std::function<void(const QString &message)> hook)
    {
        _forcedLogoutHook = std::move(hook);
    }
    void setMaintenanceHook(std::function<void(const QString &message, bool custom)> hook)
    {
        _maintenanceHook = std::move(hook);
    }
    // Receives the organisation country that the server names in any answer.
    void setOrgCountryHook(std::function<void(const QString &country)> hook)
    {
        _orgCountryHook = std::move(hook);
    }

    ApiCacheManager &cache() { return _cache; }
    const QUrl &baseAddress() const { return _settings.baseAddress; }

    // For requests that cannot go through send(), such as the catalogue's event stream: the
    // address of a path below the base address (rules of send()), the session's headers (bearer
    // token and active store, as they stand now), and the client's reactions to a failure (a 401
    // ends the session, maintenance and a deactivated organisation call their hooks).
    QUrl urlFor(const QString &path, const QList<std::pair<QString, QString>> &query = {}) const;
    HttpHeaders sessionHeaders() const;
    void reactToFailure(const ApiException &failure);

    // `path` starts with "/" and is relative to the base address; outside values in it go
    // through encodePathSegment. A bad path throws std::invalid_argument.
    QCoro::Task<ApiResponse> send(HttpMethod method, const QString &path,
                                  ApiRequestOptions options = {});
    QCoro::Task<ApiResponse> get(const QString &path, ApiRequestOptions options = {})
    {
        return send(HttpMethod::Get, path, std::move(options));
    }
    QCoro::Task<ApiResponse> post(const QString &path, ApiRequestOptions options = {})
    {
        return send(HttpMethod::Post, path, std::move(options));
    }
    QCoro::Task<ApiResponse> put(const QString &path, ApiRequestOptions options = {})
    {
        return send(HttpMethod::Put, path, std::move(options));
    }
    QCoro::Task<ApiResponse> patch(const QString &path, ApiRequestOptions options = {})
    {
        return send(HttpMethod::Patch, path, std::move(options));
    }
    QCoro::Task<ApiResponse> del(const QString &path, ApiRequestOptions options = {})
    {
        return send(HttpMethod::Delete, path, std::move(options));
    }

private:
    struct Request;
    using PinAnswer = SharedOutcome<std::optional<QString>>;

    QCoro::Task<ApiResponse> execute(Request request);
    void addSessionHeaders(Request &request) const;
    void onResponse(const Request &request, const ApiResponse &response);
    std::optional<ApiResponse> offlineFallback(const Request &request, const ApiException &failure);
    QCoro::Task<std::optional<QString>> promptSecurityPin(SecurityPinReason reason);

    ApiClientSettings _settings;
    const SecretStore &_secrets;
    const Preferences &_preferences;
    QNetworkAccessManager _manager;
    ApiCacheManager _cache;

    std::function<void()> _onUnauthorized;
    SecurityPinPrompt _securityPinPrompt;
    std::function<void(const QString &)> _forcedLogoutHook;
    std::function<void(const QString &, bool)> _maintenanceHook;
    std::function<void(const QString &)> _orgCountryHook;
    // The prompt open right now; settled once it is answered or dismissed.
    std::shared_ptr<PinAnswer> _pendingPinPrompt;
};

} // namespace corvanta
