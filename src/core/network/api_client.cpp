/*
 * Sends the backend's HTTP requests with the session's token and store, and answers repeated GETs
 * from memory. send turns a path and options into a Request; execute adds the session headers,
 * tries the cache, then an identical GET already running, and only then the network. A success
 * goes to onResponse, which updates the cache. A failure goes to reactToFailure, which calls the
 * hooks, then perhaps to a PIN prompt and a resend, and last to the offline fallback. A request
 * can outlive the client, so execute checks that it still exists before using its members after a
 * wait.
 */
#include "core/network/api_client.h"

#include "core/network/api_base_address.h"
#include "core/network/api_exception.h"
#include "core/network/network_failure.h"
#include "core/network/url_encoding.h"
#include "core/platform/preferences.h"
#include "core/platform/secret_store.h"

#include <QNetworkReply>

namespace corvanta {

namespace {

const QByteArray kStoreHeader = QByteArrayLiteral("x-store-id");
const QByteArray kAuthorizationHeader = QByteArrayLiteral("Authorization");
const QByteArray kPinHeader = QByteArrayLiteral("x-security-pin");
const QString kDeactivatedMessage = QStringLiteral("Your organization has been deactivated.");

QByteArray verbOf(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get:
        return QByteArrayLiteral("GET");
    case HttpMethod::Post:
        return QByteArrayLiteral("POST");
    case HttpMethod::Put:
        return QByteArrayLiteral("PUT");
    case HttpMethod::Patch:
        return QByteArrayLiteral("PATCH");
    case HttpMethod::Delete:
        return QByteArrayLiteral("DELETE");
    }
    return {};
}

QByteArray encodedQuery(const QList<std::pair<QString, QString>> &query)
{
    QByteArray out;
    for (const auto &[name, value] : query) {
        if (!out.isEmpty())
            out.append('&');
        out.append(percentEncodedQueryComponent(name))
            .append('=')
            .append(percentEncodedQueryComponent(value));
    }
    return out;
}

QUrl requestUrl(const QUrl &base, const QString &path,
                const QList<std::pair<QString, QString>> &query)
{
    // Query and fragment belong to the options; a path that carries them was built from an
    // unencoded outside value.
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('?')) ||
        path.contains(QLatin1Char('#'))) {
        throw std::invalid_argument("request path must start with \"/\" and hold no query: " +
                                    path.toStdString());
    }
    // The base has no trailing slash and the path starts with one, so ".../api" and "/products"
    // join as ".../api/products". The path goes in as already encoded text, so a percent escape
    // that the caller put in it is kept.
    QByteArray address = base.toEncoded() + path.toUtf8();
    if (!query.isEmpty())
        address += '?' + encodedQuery(query);
    return QUrl::fromEncoded(address, QUrl::TolerantMode);
}

ApiException clientGone()
{
    return ApiException(ApiErrorKind::Cancelled, QStringLiteral("the HTTP client was closed"));
}

// Only a 403 with one of these codes leads to a prompt. A body without a code matches none of
// them, since an empty optional equals no value.
std::optional<SecurityPinReason> securityPinReason(const ApiException &failure)
{
    if (failure.statusCode() != 403)
        return std::nullopt;
    const std::optional<QString> code = failure.errorBody().code;
    if (code == QLatin1String("SECURITY_PIN_REQUIRED"))
        return SecurityPinReason::required;
    if (code == QLatin1String("SECURITY_PIN_INVALID"))
        return SecurityPinReason::invalid;
    if (code == QLatin1String("SECURITY_PIN_NOT_SETUP"))
        return SecurityPinReason::notSetup;
    return std::nullopt;
}

// Runs apart from the request that opened the prompt. Its arguments are copies held by the
// coroutine, so they last until the prompt closes, even if the client goes first.
QCoro::Task<> askForPin(SecurityPinPrompt prompt, SecurityPinReason reason,
                        std::shared_ptr<SharedOutcome<std::optional<QString>>> answer)
{
    try {
        answer->settle(co_await prompt(reason));
    } catch (...) {
        // Every request waiting for the PIN fails with the prompt's own error.
        answer->fail(std::current_exception());
    }
}

} // namespace

struct ApiClient::Request
{
    HttpMethod method = HttpMethod::Get;
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    ApiRequestOptions options;
    // Set for GETs that may be answered from the cache or joined by identical ones.
    QString cacheKey;
    // The answer that identical GETs wait for; a resend after the PIN prompt keeps it.
    std::shared_ptr<InFlightAnswer> inFlight;

    bool isGet() const { return method == HttpMethod::Get; }
    QString key() const
    {
        // Once set, the key is returned as it is, so "bytes_" is not added twice. It is still
        // empty for GETs that skipped the cache lookup, and onResponse then has it built here.
        if (!cacheKey.isEmpty())
            return cacheKey;
        // Each form of the answer is kept and shared apart: a caller gets the form it asked for.
        const QString key = ApiCacheManager::cacheKey(headers, url);
        return options.keepJsonBytes ? QStringLiteral("bytes_") + key : key;
    }
    std::optional<QString> storeId() const
    {
        if (!hasHeader(headers, kStoreHeader))
            return std::nullopt;
        return QString::fromUtf8(headerValue(headers, kStoreHeader));
    }
};

ApiClient::ApiClient(ApiClientSettings settings, const SecretStore &secrets,
                     const Preferences &preferences, const Clock &clock, QObject *parent)
    : QObject(parent)
    , _settings(std::move(settings))
    , _secrets(secrets)
    , _preferences(preferences)
    , _cache(clock)
{
    // Throws std::invalid_argument for a refused address, so no client exists without a checked
    // one. requestUrl relies on the trailing slashes being cut here.
    _settings.baseAddress = checkedApiBase(_settings.baseAddress.toString());
}

ApiClient::~ApiClient()
{
    // Waiting requests resume now, while every member still exists.
    cancelOpenRequests();
}

void ApiClient::cancelOpenRequests()
{
    // Replies are children of the manager that made them. abort() emits finished() during the
    // call, so code that waits for a reply can run before this loop ends.
    for (QNetworkReply *reply : _manager.findChildren<QNetworkReply *>())
        reply->abort();
}

void ApiClient::initialize(std::function<void()> onUnauthorized)
{
    _onUnauthorized = std::move(onUnauthorized);
    // This also untracks the GETs on the network, so an answer requested under the previous
    // session is not stored.
    _cache.clear();
}

// Not a coroutine itself: an invalid path throws here, at the call, and not when the task is
// awaited.
QCoro::Task<ApiResponse> ApiClient::send(HttpMethod method, const QString &path,
                                         ApiRequestOptions options)
{
    Request request;
    request.method = method;
    request.url = requestUrl(_settings.baseAddress, path, options.query);
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    for (const auto &[name, value] : options.headers)
        setHeader(request.headers, name, value);
    // A raw body wins over options.body. Its content type is set last, after the JSON default and
    // the caller's own headers.
    if (options.rawBody) {
        request.body = *options.rawBody;
        setHeader(request.headers, QByteArrayLiteral("Content-Type"), options.rawContentType);
        setHeader(request.headers, QByteArrayLiteral("Content-Length"),
                  QByteArray::number(request.body.size()));
    } else if (options.body) {
        request.body = toJsonBytes(*options.body);
    }
    request.options = std::move(options);
    return execute(std::move(request));
}

// Makes one attempt and calls itself again once a PIN has been entered. After a 403 with
// SECURITY_PIN_REQUIRED the prompt opens and the resend carries the PIN; a 403 with
// SECURITY_PIN_INVALID then opens it again, until the backend accepts the PIN or the prompt yields
// none.
QCoro::Task<ApiResponse> ApiClient::execute(Request request)
{
    QPointer<ApiClient> self(this);
    // Identical GETs that wait for this one are released however it ends.
    const struct ReleaseWaiters
    {
        // A reference, because the answer is often set only later in execute. When a resend moves
        // the request away, the pointer is left null, so this attempt does not fail the waiters
        // that the next one will serve.
        const std::shared_ptr<InFlightAnswer> &answer;
        ~ReleaseWaiters()
        {
            if (answer) {
                answer->fail(std::make_exception_ptr(ApiException(
                    ApiErrorKind::Unknown, QStringLiteral("the request ended without an answer"))));
            }
        }
    } releaseWaiters{request.inFlight};

    // Must come before the key is built: the token and the store are part of it.
    addSessionHeaders(request);
    if (request.isGet() && !request.options.noCache &&
        !request.url.path().contains(QLatin1String("/auth/"))) {
        request.cacheKey = request.key();
        // A refresh skips both the stored answer and the running request, but is tracked itself
        // below. It then takes the place of an older flight under the key, whose answer is no
        // longer stored.
        if (!request.options.refresh) {
            const auto freshness = std::chrono::microseconds(
                request.options.staleTime.value_or(ApiCacheManager::kDefaultFreshness));
            if (const auto entry = _cache.getEntry(request.cacheKey, freshness)) {
                ApiResponse answer = entry->toResponse();
                if (request.inFlight)
                    request.inFlight->settle(answer);
                co_return answer;
            }
            // A resend after the PIN prompt carries its first attempt's answer and never waits
            // for itself.
            if (const auto running = _cache.inFlight(request.cacheKey);
                running && !request.inFlight) {
                std::optional<ApiResponse> shared;
                try {
                    shared = co_await InFlightAnswer::wait(running);
                } catch (...) {
                    // The first one failed; this one asks the network itself.
                }
                if (!self)
                    throw clientGone();
                if (shared) {
                    shared->isFromCache = false;
                    shared->isFromExpiredCache = false;
                    shared->isCoalesced = true;
                    co_return *std::move(shared);
                }
            }
        }
        // A GET whose shared request failed arrives here too and becomes the tracked one.
        if (!request.inFlight) {
            request.inFlight = std::make_shared<InFlightAnswer>();
            _cache.trackInFlight(request.cacheKey, request.inFlight);
        }
    }

    QNetworkRequest networkRequest(request.url);
    // Redirects are not followed, so the bearer token is not carried on to another address.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    std::optional<ApiResponse> response;
    // Kept for after the try, because C++ allows no co_await in a catch block and the PIN prompt
    // needs one. Exceptions of other types leave at once, and ReleaseWaiters then fails whoever
    // waits.
    std::optional<ApiException> failure;
    try {
        const QByteArray verb = verbOf(request.method);
        const TransferTimeouts timeouts = request.options.timeouts.value_or(_settings.timeouts);
        const JsonBody jsonBody =
            request.options.keepJsonBytes ? JsonBody::bytes : JsonBody::decoded;
        const qint64 maxBody = request.options.maxBodySize.value_or(answer_limits::kBody);
        response = co_await transfer(&_manager, networkRequest, verb, request.body, timeouts,
                                     request.options.cancelToken, jsonBody, maxBody);
    } catch (const ApiException &error) {
        failure = error;
    }
    if (!self)
        throw clientGone();
    if (response) {
        onResponse(request, *response);
        co_return *std::move(response);
    }

    reactToFailure(*failure);
    if (const auto reason = securityPinReason(*failure); reason && _securityPinPrompt) {
        const std::optional<QString> pin = co_await promptSecurityPin(*reason);
        if (!self)
            throw clientGone();
        // After notSetup nothing is resent, whatever the prompt returns; as with a prompt that
        // yields no PIN, control goes on to the steps below.
        if (pin && *reason != SecurityPinReason::notSetup) {
            setHeader(request.headers, kPinHeader, pin->toUtf8());
            co_return co_await execute(std::move(request));
        }
    }
    if (auto fallback = offlineFallback(request, *failure))
        co_return *std::move(fallback);
    throw *failure;
}

QUrl ApiClient::urlFor(const QString &path, const QList<std::pair<QString, QString>> &query) const
{
    return requestUrl(_settings.baseAddress, path, query);
}

HttpHeaders ApiClient::sessionHeaders() const
{
    HttpHeaders headers;
    if (const auto token = _secrets.cached(); token && !token->isEmpty())
        headers.append({kAuthorizationHeader, "Bearer " + token->toUtf8()});
    if (const auto storeId = _preferences.getString(QStringLiteral("active_store_id"));
        storeId && !storeId->isEmpty()) {
        headers.append({kStoreHeader, storeId->toUtf8()});
    }
    return headers;
}

// On a resend the store header of the first attempt is already present, so the request stays with
// that store even if the active one has changed meanwhile. The token is read again.
void ApiClient::addSessionHeaders(Request &request) const
{
    // A request that names its store keeps it.
    const bool ownStore = hasHeader(request.headers, kStoreHeader);
    for (const auto &[name, value] : sessionHeaders()) {
        if (!(ownStore && name == kStoreHeader))
            setHeader(request.headers, name, value);
    }
}

void ApiClient::onResponse(const Request &request, const ApiResponse &response)
{
    if (const QByteArray country = response.header("x-organization-country");
        !country.isEmpty() && _orgCountryHook) {
        _orgCountryHook(QString::fromUtf8(country));
    }
    if (!request.isGet()) {
        // A write changed the store's data: what was cached for it is out of date.
        if (const auto storeId = request.storeId())
            _cache.invalidateStore(*storeId);
        else
            _cache.clear();
        return;
    }
    // A flight that a write detached carries data from before the write: it is not kept.
    const bool detached = request.inFlight && _cache.inFlight(request.cacheKey) != request.inFlight;
    // The detached check and the storing both come before settle: settling untracks the flight,
    // which would then look detached and not be stored.
    if (response.statusCode == 200 && !detached)
        _cache.putResponse(request.key(), response, request.storeId());
    if (request.inFlight)
        request.inFlight->settle(response);
}

void ApiClient::reactToFailure(const ApiException &failure)
{
    if (!failure.response())
        return;
    if (const QByteArray country = failure.response()->header("x-organization-country");
        !country.isEmpty() && _orgCountryHook) {
        _orgCountryHook(QString::fromUtf8(country));
    }
    const int status = failure.response()->statusCode;
    if (status == 401) {
        if (_onUnauthorized)
            _onUnauthorized();
        return;
    }
    const ApiErrorBody body = failure.errorBody();
    // Status and code must both match: a 503 without MAINTENANCE_MODE does not call the
    // maintenance hook.
    if (status == 503 && body.code == QLatin1String("MAINTENANCE_MODE") && _maintenanceHook)
        _maintenanceHook(body.message.value_or(QString()), body.custom);
    if (status == 403 && body.code == QLatin1String("ORGANIZATION_DEACTIVATED") &&
        _forcedLogoutHook) {
        _forcedLogoutHook(body.message.value_or(kDeactivatedMessage));
    }
}

std::optional<ApiResponse> ApiClient::offlineFallback(const Request &request,
                                                      const ApiException &failure)
{
    // A caller that asks the network alone (a change feed, a live status) learns of the failure:
    // an earlier answer would pass for the current one.
    if (!request.isGet() || request.options.noCache || !isNetworkFailure(failure))
        return std::nullopt;
    // Without a freshness limit, a stale or hours-old entry answers too; toResponse(true) marks it
    // as expired for the caller.
    const auto entry = _cache.getEntry(request.key(), std::nullopt);
    if (!entry)
        return std::nullopt;
    ApiResponse answer = entry->toResponse(true);
    // Identical GETs that wait receive the same old answer, instead of failing and each trying the
    // network again.
    if (request.inFlight)
        request.inFlight->settle(answer);
    return answer;
}

// The request that opens the prompt decides the reason it is given; later ones join it whatever
// their own reason. A settled answer is not used again, so the next failure for the PIN opens a
// new prompt.
QCoro::Task<std::optional<QString>> ApiClient::promptSecurityPin(SecurityPinReason reason)
{
    // Every request that fails for the PIN while the prompt is open waits for the same answer.
    if (!_pendingPinPrompt || _pendingPinPrompt->isSettled()) {
        _pendingPinPrompt = std::make_shared<PinAnswer>();
        // Not awaited: a QCoro task starts at once, and its result arrives through
        // _pendingPinPrompt.
        askForPin(_securityPinPrompt, reason, _pendingPinPrompt);
    }
    return PinAnswer::wait(_pendingPinPrompt);
}

} // namespace corvanta
