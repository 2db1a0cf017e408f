#pragma once

#include <QList>
#include <QThread>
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

// Runs `work` on every range at once on the worker threads (the calling thread helps) and gives
// the results in the order of the ranges.
template <typename Result, typename Work>
std::vector<Result> mapRanges(qsizetype count, Work work)
{
    const QList<IndexRange> ranges = rangesOf(count);
    std::vector<Result> results(size_t(ranges.size()));
    QList<qsizetype> parts(ranges.size());
    std::iota(parts.begin(), parts.end(), 0);
    QtConcurrent::blockingMap(
        parts, [&](qsizetype part) { results[size_t(part)] = work(ranges.at(part)); });
    return results;
}

} // namespace corvanta
