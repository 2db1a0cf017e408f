#include "core/offline/catalog_pools.h"

#include "core/db/app_database.h"
#include "core/observability/error_reporter.h"
#include "core/offline/parallel_ranges.h"
#include "core/platform/free_heap.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrentRun>

#include <QCoroFuture>

namespace corvanta {

namespace {

const QString kContext = QStringLiteral("CachedProducts.loadPool");

struct BuiltPool
{
    CatalogPoolPtr pool;
    std::exception_ptr firstFailure;
};

// Products read per part of a cold load: enough parts to keep every processor busy, each large
// enough that handing it over costs little.
constexpr qsizetype kPartSize = 2048;

// Decodes the parts of a stored catalogue on worker threads while the database reads the next.
// The database reads faster than the workers decode: a reader a part ahead of every worker waits
// for one to finish, so that only a few parts' text is alive at once; when none finishes for a
// while, the workers are busy elsewhere and the reader decodes the parts that find no room itself,
// without waiting again. A decoded part's buffers go back to the reader for the next texts, which
// then land in memory already in use instead of pages the system has to supply.
class PartDecoder
{
public:
    // On the database thread: an empty part to read the next texts into.
    StoredTexts take(StoredTexts part)
    {
        const QMutexLocker lock(&_mutex);
        if (!_decoded->handOver(QThreadPool::globalInstance()->maxThreadCount())) {
            _parts.append(QtFuture::makeReadyFuture(decodePart(part)));
            part.clear();
            return part;
        }
        _parts.append(QtConcurrent::run([decoded = _decoded, part = std::move(part)]() mutable {
            DecodedPart products = decodePart(part);
            decoded->giveBack(std::move(part));
            return products;
        }));
        return _decoded->emptyPart();
    }
    // Every part, in order, once decoded; after the last take().
    std::vector<DecodedPart> finish()
    {
        const QMutexLocker lock(&_mutex);
        std::vector<DecodedPart> decoded;
        decoded.reserve(size_t(_parts.size()));
        for (QFuture<DecodedPart> &part : _parts) {
            waitForPoolWork(part);
            decoded.push_back(part.takeResult());
        }
        _parts.clear();
        return decoded;
    }

private:
    // What the workers hand back; shared with them, as they may outlive a load that failed.
    struct Decoded
    {
        // Counts one more part handed to the workers once at most `most` wait; false when none
        // finished in time, or none has room after a wait that ran out.
        bool handOver(int most)
        {
            const QMutexLocker lock(&mutex);
            const QDeadlineTimer deadline(patient ? kLongestWait : 0);
            while (undecoded > most) {
                if (!finished.wait(&mutex, deadline)) {
                    patient = false;
                    return false;
                }
            }
            ++undecoded;
            return true;
        }
        void giveBack(StoredTexts part)
        {
            part.clear();
            const QMutexLocker lock(&mutex);
            emptied.push_back(std::move(part));
            --undecoded;
            finished.wakeAll();
        }
        StoredTexts emptyPart()
        {
            const QMutexLocker lock(&mutex);
            if (emptied.empty())
                return {};
            StoredTexts part = std::move(emptied.back());
            emptied.pop_back();
            return part;
        }

        // Far longer than a worker takes for a part.
        static constexpr int kLongestWait = 200;
        QMutex mutex;
        QWaitCondition finished;
        // Parts handed to workers and not decoded yet.
        int undecoded = 0;
        bool patient = true;
        std::vector<StoredTexts> emptied;
    };

    QMutex _mutex;
    QList<QFuture<DecodedPart>> _parts;
    std::shared_ptr<Decoded> _decoded = std::make_shared<Decoded>();
};

// A large pool takes a while to free (a million products: a tenth of a second), and versions of it
// share most of what they hold: whichever holder lets go of one last, the UI thread never frees it.
template <typename... Args>
CatalogPoolPtr freedOffUiThread(Args &&...args)
{
    return CatalogPoolPtr(
        new CatalogPool(std::forward<Args>(args)...), [](const CatalogPool *pool) {
            const QCoreApplication *application = QCoreApplication::instance();
            QThreadPool *workers = QThreadPool::globalInstance();
            if (application && workers && QThread::currentThread() == application->thread())
                workers->start([pool] { delete pool; });
            else
                delete pool;
        });
}

// Runs on a worker thread, while the parts are still being decoded; what the load left behind
// goes back to the system afterwards.
BuiltPool buildPool(const std::shared_ptr<PartDecoder> &decoder)
{
    std::vector<DecodedPart> parts = decoder->finish();
    std::exception_ptr firstFailure;
    for (const DecodedPart &part : parts) {
        if (!firstFailure)
            firstFailure = part.firstFailure;
    }
    BuiltPool built{freedOffUiThread(std::move(parts)), firstFailure};
    // Giving back what the load left behind takes a while on a large heap: the pool does not wait.
    QThreadPool::globalInstance()->start(returnFreeHeap);
    return built;
}

// The changed rows as products; an unreadable one leaves the pool as a fresh build would.
QList<PoolChange> decodeChanges(const QList<ProductRowChange> &changes)
{
    QList<PoolChange> decoded;
    decoded.reserve(changes.size());
    for (const ProductRowChange &change : changes) {
        PoolChange &pool = decoded.emplace_back(PoolChange{change.seq, std::nullopt});
        try {
            if (change.product)
                pool.product = Product::fromJson(*change.product);
        } catch (...) {
            ErrorReporter::report(std::current_exception(), kContext);
        }
    }
    return decoded;
}

// Giving the heap back holds every allocator lock for tens of milliseconds, stalling the UI
// thread's and the next patch's allocations: it is worth it only after a pool that shares nothing
// with its successor, once it is freed.
void releaseReturningHeap(CatalogPoolPtr pool)
{
    if (pool && pool.use_count() == 1 && !pool->isEmpty())
        QThreadPool::globalInstance()->start([pool = std::move(pool)]() mutable {
            pool.reset();
            returnFreeHeap();
        });
}

} // namespace

quint64 CatalogPools::generation() const
{
    return _database.productCacheWrites();
}

CatalogPools::CatalogPools(AppDatabase &database, QObject *parent)
    : QObject(parent)
    , _database(database)
{
    connect(&database, &AppDatabase::productCacheEdited, this, &CatalogPools::onCacheEdited);
    connect(&database, &AppDatabase::productCacheChanged, this, &CatalogPools::onCacheChanged);
}

CatalogPools::~CatalogPools()
{
    // Waiters resume from the event loop, after this object is gone, and see that it is.
    if (_nextEdit)
        _nextEdit->settle(false);
    for (const Slot &slot : std::as_const(_slots)) {
        if (slot.next)
            slot.next->settle(CatalogPool::empty());
    }
}

bool CatalogPools::waitsForWrites(const Slot &slot) const
{
    return slot.pool && slot.poolGeneration == _finishedWrites && _finishedWrites < generation();
}

QCoro::Task<CatalogPoolPtr> CatalogPools::pool(QString storeId)
{
    QPointer self(this);
    _lastStoreId = storeId;
    // Writes still running are applied to the held pool when they finish: cheaper than a load.
    while (waitsForWrites(_slots[storeId])) {
        if (!_nextEdit)
            _nextEdit = std::make_shared<SharedOutcome<bool>>();
        const std::shared_ptr<SharedOutcome<bool>> nextEdit = _nextEdit;
        co_await SharedOutcome<bool>::wait(nextEdit);
        if (!self)
            co_return CatalogPool::empty();
    }
    const Slot &slot = _slots[storeId];
    if (slot.pool && slot.poolGeneration == generation()) {
        CatalogPoolPtr held = slot.pool;
        co_return held;
    }
    const std::shared_ptr<Outcome> outcome = currentLoad(storeId);
    // The outcome outlives this object; nothing else is touched after the wait.
    CatalogPoolPtr loaded = co_await Outcome::wait(outcome);
    co_return loaded;
}

std::shared_ptr<CatalogPools::Outcome> CatalogPools::currentLoad(const QString &storeId)
{
    Slot &slot = _slots[storeId];
    if (slot.loading && slot.loadingGeneration == generation())
        return slot.loading;
    if (slot.loading) {
        // The running load read the text before the latest write.
        if (!slot.next)
            slot.next = std::make_shared<Outcome>();
        return slot.next;
    }
    auto outcome = std::make_shared<Outcome>();
    startLoad(storeId, outcome);
    return outcome;
}

void CatalogPools::startLoad(const QString &storeId, std::shared_ptr<Outcome> outcome)
{
    Slot &slot = _slots[storeId];
    slot.loading = outcome;
    slot.loadingGeneration = generation();
    ++_loadsStarted;
    load(storeId, generation(), std::move(outcome));
}

QCoro::Task<> CatalogPools::load(QString storeId, quint64 generation,
                                 std::shared_ptr<Outcome> outcome)
{
    QPointer self(this);
    std::optional<HeldPool> pool;
    try {
        const auto decoder = std::make_shared<PartDecoder>();
        const QFuture<bool> reading =
            _database.readStoredProducts(storeId, kPartSize, [decoder](StoredTexts part) {
                return decoder->take(std::move(part));
            });
        const bool stored = co_await reading;
        if (stored && self) {
            const QFuture<BuiltPool> building = QtConcurrent::run(buildPool, decoder);
            const BuiltPool built = co_await building;
            if (built.firstFailure)
                ErrorReporter::report(built.firstFailure, kContext);
            pool = built.pool;
        } else {
            pool = CatalogPool::empty();
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), kContext);
    }
    if (self)
        self->finishLoad(storeId, generation, pool, false);
    // Waiters resume here: the slots are already in order.
    outcome->settle(pool ? CatalogPoolPtr(*pool) : CatalogPool::empty());
}

void CatalogPools::finishLoad(const QString &storeId, quint64 generation,
                              const std::optional<HeldPool> &pool, bool patched)
{
    Slot &slot = _slots[storeId];
    // A failed load is not kept: the next question tries again.
    if (pool && (!slot.pool || generation >= slot.poolGeneration)) {
        CatalogPoolPtr replaced = std::exchange(slot.pool, *pool);
        if (!patched)
            releaseReturningHeap(std::move(replaced));
        slot.poolGeneration = generation;
    }
    slot.loading.reset();
    // An edit that starts another rebuild holds the ones after it for that rebuild. They are
    // queued before it starts: a rebuild that is quick finishes before follow() returns, and
    // takes them then. Answering waiters may add slots, so the slot is looked up again.
    auto edits = std::exchange(slot.editsWhileLoading, {});
    while (!edits.isEmpty()) {
        const auto [write, edit] = edits.takeFirst();
        _slots[storeId].editsWhileLoading = std::move(edits);
        follow(_slots[storeId], storeId, write, edit);
        if (_slots[storeId].loading)
            return;
        edits = std::exchange(_slots[storeId].editsWhileLoading, {});
    }
    answerNext(_slots[storeId], storeId);
}

void CatalogPools::answerNext(Slot &slot, const QString &storeId)
{
    if (!slot.next || slot.loading)
        return;
    if (slot.pool && slot.poolGeneration == generation())
        std::exchange(slot.next, {})->settle(slot.pool);
    else if (!waitsForWrites(slot))
        startLoad(storeId, std::exchange(slot.next, {}));
}

void CatalogPools::follow(Slot &slot, const QString &storeId, quint64 write,
                          const ProductCacheEdit &edit)
{
    // A pool that missed a write, or already has this one, is not touched.
    if (!slot.pool || slot.poolGeneration + 1 != write ||
        edit.kind == ProductCacheEdit::Kind::whole)
        return;
    if (edit.kind != ProductCacheEdit::Kind::rows || edit.storeId != storeId) {
        slot.poolGeneration = write;
        return;
    }
    // Even a patch that keeps every place takes milliseconds on a large pool, and freeing what it
    // replaced as long again: the till's UI thread does neither. Meanwhile the held pool stays as
    // it was; questions wait for the patched one.
    if (!slot.loading) {
        auto outcome = std::make_shared<Outcome>();
        slot.loading = outcome;
        slot.loadingGeneration = write;
        rebuild(storeId, write, slot.pool, edit.changes, std::move(outcome));
    }
}

QCoro::Task<> CatalogPools::rebuild(QString storeId, quint64 write, HeldPool base,
                                    QList<ProductRowChange> changes,
                                    std::shared_ptr<Outcome> outcome)
{
    QPointer self(this);
    std::optional<HeldPool> pool;
    try {
        const QFuture<HeldPool> building = QtConcurrent::run([base, changes] {
            return freedOffUiThread(base->withChanges(decodeChanges(changes)));
        });
        pool = co_await building;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), kContext);
    }
    if (self)
        self->finishLoad(storeId, write, pool, true);
    outcome->settle(pool ? CatalogPoolPtr(*pool) : CatalogPool::empty());
}

void CatalogPools::onCacheEdited(quint64 write, const ProductCacheEdit &edit)
{
    _finishedWrites = write;
    for (auto it = _slots.begin(); it != _slots.end(); ++it) {
        if (it->loading)
            it->editsWhileLoading.append({write, edit});
        follow(*it, it.key(), write, edit);
    }
    // Answering resumes callers, which may add slots.
    for (const QString &storeId : _slots.keys()) {
        if (const auto slot = _slots.find(storeId); slot != _slots.end())
            answerNext(*slot, storeId);
    }
    if (_nextEdit)
        std::exchange(_nextEdit, {})->settle(true);
}

void CatalogPools::onCacheChanged()
{
    for (auto it = _slots.begin(); it != _slots.end();) {
        if (it.key() == _lastStoreId) {
            ++it;
            continue;
        }
        releaseReturningHeap(std::exchange(it->pool, nullptr));
        it = it->loading ? std::next(it) : _slots.erase(it);
    }
    // The store in use is rebuilt at once, so that the next scan finds the pool ready.
    if (const auto held = _slots.constFind(_lastStoreId);
        held != _slots.constEnd() && held->pool && held->poolGeneration < _finishedWrites) {
        currentLoad(_lastStoreId);
    }
}

} // namespace corvanta
