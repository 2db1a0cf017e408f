#pragma once

#include "core/network/api_response.h"
#include "core/network/shared_outcome.h"
#include "domain/instant.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <list>
#include <memory>
#include <optional>

namespace corvanta {

class Clock;

// One cached GET answer.
struct ApiCacheEntry
{
    JsonValue data;
    QByteArray jsonBytes;
    HttpHeaders headers;
    int statusCode = 200;
    Instant storedAt;
    std::optional<QString> storeId;
    // A stale entry is never served as fresh, but still serves as the offline fallback.
    bool isStale = false;

    bool isFresh(std::chrono::microseconds freshness, Instant now) const;
    ApiResponse toResponse(bool isFromExpiredCache = false) const;
};

// The answer of a GET that is on the network, which identical GETs wait for.
using InFlightAnswer = SharedOutcome<ApiResponse>;

// GET answers kept in memory for a short time, in least-recently-used order, plus the GETs on the
// network right now. Nothing is written to disk. Keys hold a digest of the bearer token, never the
// token itself.
class ApiCacheManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 150;
    static constexpr std::chrono::seconds kDefaultFreshness{120};

    explicit ApiCacheManager(const Clock &clock, QObject *parent = nullptr);

    // The key of a request: the token's digest (or "no_auth"), its "x-store-id" (or
    // "no_store") and its full address with the query.
    static QString cacheKey(const HttpHeaders &requestHeaders, const QUrl &url);

    // Every lookup counts as a use. Without `freshness` any entry answers; with it, only a fresh
    // one does (a stale or old entry stays where it is).
    std::optional<ApiCacheEntry> getEntry(const QString &key,
                                          std::optional<std::chrono::microseconds> freshness);
    // Keeps a 200 answer with a body (decoded or as bytes) as the newest entry, evicting the least
    // recently used ones beyond the limit; any other answer is not kept.
    void putResponse(const QString &key, const ApiResponse &response,
                     const std::optional<QString> &storeId);

    // The GET with this key on the network, if any. The entry goes when its answer settles.
    std::shared_ptr<InFlightAnswer> inFlight(const QString &key) const;
    void trackInFlight(const QString &key, std::shared_ptr<InFlightAnswer> answer);

    // Drops the entries fetched for a store (after a write to it). An empty id changes nothing.
    void invalidateStore(const QString &storeId);
    void clear();
    void markAllStale();
    // Marks every entry whose key contains `text` ("/products" after a catalogue change).
    void markStalePrefix(const QString &text);

    int size() const { return int(_order.size()); }

private:
    using Entries = std::list<std::pair<QString, ApiCacheEntry>>;

    void erase(Entries::iterator it);

    const Clock &_clock;
    Entries _order; // least recently used first
    QHash<QString, Entries::iterator> _index;
    QHash<QString, std::shared_ptr<InFlightAnswer>> _inFlight;
};

} // namespace corvanta
