#pragma once

#include <QList>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrentMap>

#include <algorithm>
#include <numeric>
#include <vector>

namespace corvanta {

// A part [begin, end) of a list that one worker thread takes on.
struct IndexRange
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Waits for work queued on the global pool. A worker of that pool gives its place up while it
// waits: the pool has as many workers as processors, and on a small machine two waiting workers
// (two catalogue builds at once on two processors) would otherwise leave none to do the work.
template <typename T>
void waitForPoolWork(QFuture<T> work)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const bool worker = pool->contains(QThread::currentThread());
    if (worker)
        pool->releaseThread();
    work.waitForFinished();
    if (worker)
        pool->reserveThread();
}

// Runs `work` on every item at once on the worker threads, and waits.
template <typename Sequence, typename Work>
void mapInPool(Sequence &items, Work work)
{
    waitForPoolWork(QtConcurrent::map(items, std::move(work)));
}

// Cuts [0, count) into ranges of at least `minimum` items, a few per processor, so that uneven
// ranges even out.
inline QList<IndexRange> rangesOf(qsizetype count, qsizetype minimum = 2048)
{
    const qsizetype parts = std::clamp<qsizetype>(count / std::max<qsizetype>(minimum, 1), 1,
                                                  qsizetype(QThread::idealThreadCount()) * 4);
    QList<IndexRange> ranges;
    for (qsizetype part = 0; part < parts; ++part)
        ranges.append({count * part / parts, count * (part + 1) / parts});
    return ranges;
}

// Runs `work` on every range at once on the worker threads and gives the results in the order of
// the ranges.
template <typename Result, typename Work>
std::vector<Result> mapRanges(const QList<IndexRange> &ranges, Work work)
{
    std::vector<Result> results(size_t(ranges.size()));
    QList<qsizetype> parts(ranges.size());
    std::iota(parts.begin(), parts.end(), 0);
    mapInPool(parts, [&](qsizetype part) { results[size_t(part)] = work(ranges.at(part)); });
    return results;
}

template <typename Result, typename Work>
std::vector<Result> mapRanges(qsizetype count, Work work)
{
    return mapRanges<Result>(rangesOf(count), work);
}

// Runs `work` on every range at once on the worker threads.
template <typename Work>
void forRanges(QList<IndexRange> ranges, Work work)
{
    mapInPool(ranges, [&](const IndexRange &range) { work(range); });
}

// Sorts as std::stable_sort does, on all processors: parts of the list at once, then rounds of
// merges of neighbouring parts, the merges of a round at once.
template <typename T, typename Less>
void parallelStableSort(std::vector<T> &items, Less less)
{
    QList<IndexRange> runs = rangesOf(qsizetype(items.size()));
    mapInPool(runs, [&](const IndexRange &run) {
        std::stable_sort(items.begin() + run.begin, items.begin() + run.end, less);
    });
    struct Merge
    {
        qsizetype begin = 0;
        qsizetype middle = 0;
        qsizetype end = 0;
    };
    std::vector<T> merged(items.size());
    while (runs.size() > 1) {
        // Each pair of runs becomes one; a last run without a partner is merged with nothing.
        QList<Merge> merges;
        for (qsizetype i = 0; i < runs.size(); i += 2) {
            const IndexRange &last = runs.at(std::min(i + 1, runs.size() - 1));
            merges.append({runs.at(i).begin, runs.at(i).end, last.end});
        }
        mapInPool(merges, [&](const Merge &merge) {
            std::merge(items.begin() + merge.begin, items.begin() + merge.middle,
                       items.begin() + merge.middle, items.begin() + merge.end,
                       merged.begin() + merge.begin, less);
        });
        std::swap(items, merged);
        runs.clear();
        for (const Merge &merge : std::as_const(merges))
            runs.append({merge.begin, merge.end});
    }
}

} // namespace corvanta
