#include "core/offline/catalog_refresh.h"

#include "core/db/app_database.h"
#include "core/network/answer_limits.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/offline/catalog_page_json.h"
#include "domain/json_reader.h"

#include <QPointer>
#include <QScopeGuard>
#include <QtConcurrentRun>

#include <QCoroFuture>

#include <exception>
#include <optional>

namespace corvanta {

namespace {

QList<std::pair<QString, QString>> cursorQuery(const std::optional<DeltaCursor> &cursor)
{
    if (!cursor)
        return {};
    return {{QStringLiteral("cursorUpdatedAt"), cursor->updatedAt},
            {QStringLiteral("cursorId"), cursor->id}};
}

// Text of a page beyond which it is read on a worker: a usual page of a few dozen changed
// products reads in well under a millisecond, and the hand-over would only delay it.
constexpr qsizetype kReadOnWorkerBytes = 256 * 1024;

// A page read on a worker, with what its reading threw, so that the pass gets it as thrown.
struct ReadPage
{
    std::optional<DeltaPage> page;
    std::exception_ptr failure;
};

ReadPage readOnWorker(const QByteArray &text)
{
    try {
        return {deltaPageFromJson(text), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}

// A page of many changed products takes longer than a frame to read: it is read off the UI thread.
QCoro::Task<DeltaPage> readPage(QByteArray text)
{
    if (text.size() < kReadOnWorkerBytes)
        co_return deltaPageFromJson(text);
    const QFuture<ReadPage> reading = QtConcurrent::run(readOnWorker, std::move(text));
    ReadPage read = co_await reading;
    if (read.failure)
        std::rethrow_exception(read.failure);
    co_return *std::move(read.page);
}

} // namespace

CatalogRefresh::CatalogRefresh(AppDatabase &database, ApiClient &client,
                               ActiveStoreSource activeStore, QObject *parent)
    : QObject(parent)
    , _database(database)
    , _client(client)
    , _activeStore(std::move(activeStore))
{}

std::shared_ptr<SharedOutcome<bool>> CatalogRefresh::start()
{
    if (_running) {
        _again = true;
        return _running;
    }
    // Held here as well: a refresh without an active store ends before this returns.
    auto outcome = std::make_shared<SharedOutcome<bool>>();
    _running = outcome;
    runUntilCurrent(outcome);
    return outcome;
}

QCoro::Task<> CatalogRefresh::runUntilCurrent(std::shared_ptr<SharedOutcome<bool>> outcome)
{
    QPointer self(this);
    bool applied = false;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        _again = false;
        const Pass result = co_await runPass();
        if (!self)
            break;
        applied = applied || result == Pass::applied;
        if (result == Pass::lost)
            _again = true;
        if (!_again)
            break;
    }
    // Cleared before the waiters resume, so that one of them can start the next refresh.
    if (self)
        _running.reset();
    outcome->settle(applied);
}

QCoro::Task<CatalogRefresh::Pass> CatalogRefresh::runPass()
{
    QPointer self(this);
    std::exception_ptr failure;
    // Set as the pass ends, however it ends: a failure speaks for its own pass only, and a
    // recovered feed must not go on looking broken to those who ask.
    const auto recordOutcome = qScopeGuard([&self, &failure] {
        if (self)
            self->_lastFailure = failure;
    });
    const std::optional<QString> storeId = _activeStore();
    if (!storeId || storeId->isEmpty())
        co_return Pass::unchanged;
    try {
        const std::optional<DeltaCursor> start = co_await _database.loadDeltaCursor(*storeId);
        if (!self)
            co_return Pass::unchanged;

        std::optional<DeltaCursor> cursor = start;
        QList<JsonObject> changed;
        QList<QByteArray> changedTexts;
        QStringList deletedIds;
        for (int request = 0; request < kMaxPagesPerPass; ++request) {
            // The pass's own store: a store switch meanwhile must not mix two catalogues.
            ApiRequestOptions options{.query = cursorQuery(cursor),
                                      .headers = {{"x-store-id", storeId->toUtf8()}},
                                      .noCache = true,
                                      .keepJsonBytes = true,
                                      .maxBodySize = answer_limits::kCataloguePageBody};
            const QString path = QStringLiteral("/products/sync");
            const ApiResponse answer = co_await _client.get(path, std::move(options));
            if (!self)
                co_return Pass::unchanged;
            const DeltaPage page = co_await readPage(answer.jsonBytes);
            if (!self)
                co_return Pass::unchanged;
            for (const QString &cut : page.shortened)
                ErrorReporter::report(std::make_exception_ptr(MalformedResponseException(cut)),
                                      QStringLiteral("CachedProducts.refresh"));
            changed.append(page.changed);
            changedTexts.append(page.changedTexts);
            deletedIds.append(page.deletedIds);
            // A page without a cursor leaves none: the next pass downloads the whole catalogue
            // rather than go on from a place the backend no longer vouches for.
            const std::optional<DeltaCursor> used = std::exchange(cursor, page.cursor);
            if (!page.hasMore || !cursor || cursor == used)
                break;
        }
        if (changed.isEmpty() && deletedIds.isEmpty() && cursor == start)
            co_return Pass::unchanged;
        const bool applied = co_await _database.applyProductDelta(*storeId, changed, deletedIds,
                                                                  start, cursor, changedTexts);
        co_return applied ? Pass::applied : Pass::lost;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("CachedProducts.refresh"));
        failure = std::current_exception();
    }
    co_return Pass::unchanged;
}

} // namespace corvanta
