/*
 * Keeps GET answers in memory and lets identical GETs share one network request. Answers live in a
 * list ordered by use, and a hash leads from each key to its place in that list, so the two must
 * change together. Running requests have a map of their own; they leave it when they settle, or
 * earlier when a write to their store makes their answer out of date. ApiClient looks up, tracks
 * and stores under the same key.
 */
#include "core/network/api_cache_manager.h"

#include "core/platform/clock.h"

#include <QCryptographicHash>

namespace corvanta {

bool ApiCacheEntry::isFresh(std::chrono::microseconds freshness, Instant now) const
{
    // The bound is exclusive: with 120 s of freshness, an answer stored 119 s ago is fresh and one
    // stored 120 s ago is not.
    return !isStale && now - storedAt < freshness;
}

// Exactly one of the two cache flags ends up true.
ApiResponse ApiCacheEntry::toResponse(bool isFromExpiredCache) const
{
    ApiResponse response;
    response.statusCode = statusCode;
    response.headers = headers;
    response.data = data;
    response.jsonBytes = jsonBytes;
    response.isFromCache = !isFromExpiredCache;
    response.isFromExpiredCache = isFromExpiredCache;
    return response;
}

ApiCacheManager::ApiCacheManager(const Clock &clock, QObject *parent)
    : QObject(parent)
    , _clock(clock)
{}

QString ApiCacheManager::cacheKey(const HttpHeaders &requestHeaders, const QUrl &url)
{
    const QByteArray authorization = headerValue(requestHeaders, "Authorization");
    const QByteArray storeId = headerValue(requestHeaders, "x-store-id");
    const QString auth =
        authorization.isEmpty()
            ? QStringLiteral("no_auth")
            : QString::fromLatin1(
                  QCryptographicHash::hash(authorization, QCryptographicHash::Sha256).toHex());
    const QString store =
        storeId.isEmpty() ? QStringLiteral("no_store") : QString::fromUtf8(storeId);
    // The query's order counts: "?a=1&b=2" and "?b=2&a=1" are two keys.
    return auth + QLatin1Char('_') + store + QLatin1Char('_') + QString::fromUtf8(url.toEncoded());
}

std::optional<ApiCacheEntry>
ApiCacheManager::getEntry(const QString &key, std::optional<std::chrono::microseconds> freshness)
{
    const auto found = _index.constFind(key);
    if (found == _index.constEnd())
        return std::nullopt;
    // splice moves the node without copying it, so the iterators in _index stay valid. It runs
    // before the freshness check, so even an entry too old to answer counts as just used.
    _order.splice(_order.end(), _order, *found);
    const ApiCacheEntry &entry = (*found)->second;
    if (freshness && !entry.isFresh(*freshness, _clock.now()))
        return std::nullopt;
    return entry;
}

void ApiCacheManager::putResponse(const QString &key, const ApiResponse &response,
                                  const std::optional<QString> &storeId)
{
    const bool decoded = !response.data.isNull() && !response.data.isUndefined();
    if (response.statusCode != 200 || (!decoded && response.jsonBytes.isEmpty()))
        return;
    // The old node must go first: replacing only the hash entry would leave it in the list with no
    // key leading to it.
    if (const auto found = _index.constFind(key); found != _index.constEnd())
        erase(*found);
    ApiCacheEntry entry{.data = response.data,
                        .jsonBytes = response.jsonBytes,
                        .headers = response.headers,
                        .statusCode = response.statusCode,
                        .storedAt = _clock.now(),
                        .storeId = storeId};
    _order.emplace_back(key, std::move(entry));
    _index.insert(key, std::prev(_order.end()));
    while (_order.size() > size_t(kMaxEntries))
        erase(_order.begin());
}

std::shared_ptr<InFlightAnswer> ApiCacheManager::inFlight(const QString &key) const
{
    return _inFlight.value(key);
}

void ApiCacheManager::trackInFlight(const QString &key, std::shared_ptr<InFlightAnswer> answer)
{
    // Only this flight's own entry goes: a write may have put a newer flight under the key.
    const InFlightAnswer *flight = answer.get();
    connect(answer->notifier(), &SettleNotifier::settled, this, [this, key, flight] {
        if (const auto found = _inFlight.constFind(key);
            found != _inFlight.constEnd() && found->get() == flight)
            _inFlight.erase(found);
    });
    _inFlight.insert(key, std::move(answer));
}

void ApiCacheManager::invalidateStore(const QString &storeId)
{
    if (storeId.isEmpty())
        return;
    const QString marker = QLatin1Char('_') + storeId + QLatin1Char('_');
    for (auto it = _order.begin(); it != _order.end();) {
        // Taken before erase, which makes the current iterator invalid.
        const auto next = std::next(it);
        if (it->second.storeId == storeId || it->first.contains(marker))
            erase(it);
        it = next;
    }
    // A GET sent before the write may answer with the data from before it: no later GET waits
    // for it, and its answer is not kept (ApiClient caches only the flight still tracked).
    for (auto it = _inFlight.begin(); it != _inFlight.end();) {
        if (it.key().contains(marker))
            it = _inFlight.erase(it);
        else
            ++it;
    }
}

// Requests on the network run on. They are no longer tracked, so ApiClient hands their answers out
// but does not store them.
void ApiCacheManager::clear()
{
    _order.clear();
    _index.clear();
    _inFlight.clear();
}

void ApiCacheManager::markAllStale()
{
    for (auto &[key, entry] : _order)
        entry.isStale = true;
}

void ApiCacheManager::markStalePrefix(const QString &text)
{
    for (auto &[key, entry] : _order) {
        if (key.contains(text))
            entry.isStale = true;
    }
}

void ApiCacheManager::erase(Entries::iterator it)
{
    // The hash entry goes first, because its key is read from the node that the next line
    // destroys.
    _index.remove(it->first);
    _order.erase(it);
}

} // namespace corvanta
