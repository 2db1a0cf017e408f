#include "core/offline/posting_list.h"

#include <algorithm>
#include <utility>

namespace corvanta {

namespace {

using Numbers = std::vector<quint32>::const_iterator;

// One pass over a run of numbers: every number of [out, outEnd) leaves it, every one of
// [in, inEnd) joins it. The stretches between the edited places are copied whole.
QList<quint32> merged(const quint32 *from, const quint32 *end, Numbers out, Numbers outEnd,
                      Numbers in, Numbers inEnd)
{
    QList<quint32> result;
    result.reserve(qsizetype(end - from) + qsizetype(inEnd - in));
    const auto to = std::back_inserter(result);
    while (out != outEnd || in != inEnd) {
        const quint32 next = in == inEnd || (out != outEnd && *out < *in) ? *out : *in;
        const quint32 *run = std::lower_bound(from, end, next);
        std::copy(from, run, to);
        from = run;
        const bool held = from != end && *from == next;
        const bool leaves = out != outEnd && *out == next;
        const bool joins = in != inEnd && *in == next;
        if (held)
            ++from;
        if (joins || (held && !leaves))
            result.append(next);
        out += leaves ? 1 : 0;
        in += joins ? 1 : 0;
    }
    std::copy(from, end, to);
    return result;
}

// The first number of [from, end) that is not below `number`. The lists of a common search are
// long and walked together, so the answer is mostly a few places on: probing outwards finds it in
// a few steps where a search of the whole rest takes twenty.
const quint32 *firstNotBelow(const quint32 *from, const quint32 *end, quint32 number)
{
    qsizetype step = 1;
    while (step < end - from && from[step - 1] < number) {
        from += step;
        step *= 2;
    }
    return std::lower_bound(from, from + std::min(step, qsizetype(end - from)), number);
}

} // namespace

// Gathers the chunks of a version in order. The chunks an edit lands in are rebuilt block by
// block in `_filling`; the chunks between them are kept by one reference each.
class PostingList::Builder
{
public:
    explicit Builder(qsizetype blockSize)
        : _blockSize(blockSize)
        , _chunkCapacity(chunkCapacity(blockSize))
    {}

    // The chunks [from, to) of a list.
    void keep(const QList<Chunk> &chunks, qsizetype from, qsizetype to)
    {
        close();
        _chunks.reserve(_chunks.size() + (to - from));
        for (qsizetype index = from; index < to; ++index)
            _chunks.append(chunks.at(index));
    }
    void keep(const Block &block) { _filling.append(block); }
    // An edited run goes in even pieces of at most a block; a small remainder joins the block
    // before when that has room, so that removals do not leave a trail of tiny blocks.
    void place(QList<quint32> numbers)
    {
        const qsizetype count = numbers.size();
        if (count == 0)
            return;
        if (count < _blockSize / 4) {
            if (Block *before = blockBeforeWithRoom(count)) {
                before->numbers.append(numbers);
                before->last = numbers.constLast();
                return;
            }
        }
        inEvenPieces(numbers, _blockSize, [this](QList<quint32> piece) {
            const quint32 last = piece.constLast();
            _filling.append({last, std::move(piece)});
        });
    }
    PostingList finished(qsizetype size)
    {
        close();
        return ofChunks(std::move(_chunks), size);
    }

private:
    // The blocks rebuilt go in even chunks, or join the chunk before when they are few: the same
    // rule as for numbers in blocks, so that many edits do not leave a trail of tiny chunks.
    void close()
    {
        const qsizetype count = _filling.size();
        if (count == 0)
            return;
        if (count < std::max<qsizetype>(2, _chunkCapacity / 4) && !_chunks.isEmpty() &&
            _chunks.constLast().blocks.size() + count <= _chunkCapacity) {
            Chunk &before = _chunks.back();
            before.blocks.append(_filling);
            before.last = _filling.constLast().last;
        } else {
            inEvenPieces(_filling, _chunkCapacity, [this](QList<Block> blocks) {
                const quint32 last = blocks.constLast().last;
                _chunks.append({last, std::move(blocks)});
            });
        }
        _filling = {};
    }

    // The block just placed, if `count` more numbers fit in it. At the start of a rebuilt run
    // that is the last block of the chunk before, which is reopened to take them.
    Block *blockBeforeWithRoom(qsizetype count)
    {
        if (_filling.isEmpty()) {
            if (_chunks.isEmpty() ||
                _chunks.constLast().blocks.constLast().numbers.size() + count > _blockSize)
                return nullptr;
            _filling = _chunks.takeLast().blocks;
        }
        Block &before = _filling.back();
        return before.numbers.size() + count <= _blockSize ? &before : nullptr;
    }

    template <typename Item, typename Take>
    static void inEvenPieces(const QList<Item> &items, qsizetype most, Take take)
    {
        const qsizetype count = items.size();
        const qsizetype pieces = (count + most - 1) / most;
        for (qsizetype piece = 0; piece < pieces; ++piece) {
            const qsizetype from = count * piece / pieces;
            const qsizetype to = count * (piece + 1) / pieces;
            take(items.mid(from, to - from));
        }
    }

    const qsizetype _blockSize;
    const qsizetype _chunkCapacity;
    QList<Chunk> _chunks;
    QList<Block> _filling;
};

void PostingList::appendToChunks(quint32 number)
{
    Chunk &chunk = _chunks.back();
    const Block block{number, QList<quint32>{number}};
    if (chunk.blocks.constLast().numbers.size() < kBlockSize) {
        Block &last = chunk.blocks.back();
        last.numbers.append(number);
        last.last = number;
        chunk.last = number;
    } else if (chunk.blocks.size() < chunkCapacity(kBlockSize)) {
        chunk.blocks.append(block);
        chunk.last = number;
    } else {
        _chunks.append(Chunk{number, QList<Block>{block}});
    }
}

PostingList PostingList::ofChunks(QList<Chunk> chunks, qsizetype size)
{
    PostingList list;
    if (chunks.size() == 1 && chunks.front().blocks.size() == 1)
        list._whole = std::move(chunks.front().blocks.front().numbers);
    else
        list._chunks = std::move(chunks);
    list._size = size;
    return list;
}

PostingList PostingList::joined(const std::vector<const PostingList *> &lists, qsizetype blockSize)
{
    std::vector<std::span<const quint32>> runs;
    for (const PostingList *list : lists) {
        if (list->_chunks.isEmpty())
            runs.emplace_back(list->_whole.constData(), size_t(list->_whole.size()));
        for (const Chunk &chunk : list->_chunks) {
            for (const Block &block : chunk.blocks)
                runs.emplace_back(block.numbers.constData(), size_t(block.numbers.size()));
        }
    }
    return ofRuns(runs, blockSize);
}

PostingList PostingList::ofRuns(const std::vector<std::span<const quint32>> &runs,
                                qsizetype blockSize)
{
    qsizetype total = 0;
    for (const std::span<const quint32> &run : runs)
        total += qsizetype(run.size());
    PostingList list = ofSize(total, blockSize);
    qsizetype index = 0;
    for (std::span<const quint32> run : runs) {
        while (!run.empty()) {
            const std::span<quint32> places = list.placesFrom(index);
            const size_t count = std::min(run.size(), places.size());
            std::copy_n(run.begin(), count, places.begin());
            run = run.subspan(count);
            index += qsizetype(count);
        }
    }
    list.seal();
    return list;
}

PostingList PostingList::ofSize(qsizetype size, qsizetype blockSize)
{
    const qsizetype capacity = chunkCapacity(blockSize);
    const qsizetype blocks = (size + blockSize - 1) / blockSize;
    QList<Chunk> chunks;
    chunks.reserve((blocks + capacity - 1) / capacity);
    for (qsizetype block = 0; block < blocks; ++block) {
        if (block % capacity == 0) {
            chunks.emplace_back();
            chunks.back().blocks.reserve(std::min(capacity, blocks - block));
        }
        chunks.back().blocks.append(
            {0, QList<quint32>(std::min(blockSize, size - block * blockSize))});
    }
    return ofChunks(std::move(chunks), size);
}

std::span<quint32> PostingList::placesFrom(qsizetype index)
{
    QList<quint32> *numbers = &_whole;
    qsizetype from = index;
    if (!_chunks.isEmpty()) {
        // Every block but the last is full, and so is every chunk but the last.
        const qsizetype blockSize = _chunks.constFirst().blocks.constFirst().numbers.size();
        const qsizetype capacity = chunkCapacity(blockSize);
        const qsizetype block = index / blockSize;
        numbers = &_chunks[block / capacity].blocks[block % capacity].numbers;
        from = index - block * blockSize;
    }
    return {numbers->data() + from, size_t(numbers->size() - from)};
}

void PostingList::seal()
{
    for (Chunk &chunk : _chunks) {
        for (Block &block : chunk.blocks)
            block.last = block.numbers.constLast();
        chunk.last = chunk.blocks.constLast().last;
    }
}

PostingList PostingList::edited(const std::vector<quint32> &out, const std::vector<quint32> &in,
                                qsizetype blockSize) const
{
    Builder builder(blockSize);
    qsizetype size = _size;
    if (_chunks.isEmpty()) {
        const quint32 *numbers = _whole.constData();
        QList<quint32> result = merged(numbers, numbers + _whole.size(), out.cbegin(), out.cend(),
                                       in.cbegin(), in.cend());
        size = result.size();
        builder.place(std::move(result));
        return builder.finished(size);
    }
    Numbers leaving = out.cbegin();
    Numbers joining = in.cbegin();
    // The edits up to `last` (all the rest for the final part): a part takes the numbers up to its
    // last, and the final part those above it too.
    const auto landing = [&](quint32 last, bool final) {
        return std::pair(final ? out.cend() : std::upper_bound(leaving, out.cend(), last),
                         final ? in.cend() : std::upper_bound(joining, in.cend(), last));
    };
    for (qsizetype chunkIndex = 0; chunkIndex < _chunks.size(); ++chunkIndex) {
        // The chunks before the one that the next edit lands in are kept without a look at each:
        // a few edits of a long list cost what they change.
        qsizetype target = _chunks.size();
        if (leaving != out.cend() || joining != in.cend()) {
            const quint32 next = std::min(leaving != out.cend() ? *leaving : *joining,
                                          joining != in.cend() ? *joining : *leaving);
            target = std::lower_bound(
                         _chunks.cbegin() + chunkIndex, _chunks.cend() - 1, next,
                         [](const Chunk &chunk, quint32 number) { return chunk.last < number; }) -
                     _chunks.cbegin();
        }
        if (target > chunkIndex) {
            builder.keep(_chunks, chunkIndex, target);
            chunkIndex = target;
            if (chunkIndex == _chunks.size())
                break;
        }
        const Chunk &chunk = _chunks.at(chunkIndex);
        const bool finalChunk = chunkIndex + 1 == _chunks.size();
        for (qsizetype index = 0; index < chunk.blocks.size(); ++index) {
            const Block &block = chunk.blocks.at(index);
            const auto [leavingEnd, joiningEnd] =
                landing(block.last, finalChunk && index + 1 == chunk.blocks.size());
            if (leaving == leavingEnd && joining == joiningEnd) {
                builder.keep(block);
                continue;
            }
            const quint32 *numbers = block.numbers.constData();
            QList<quint32> result = merged(numbers, numbers + block.numbers.size(), leaving,
                                           leavingEnd, joining, joiningEnd);
            size += result.size() - block.numbers.size();
            builder.place(std::move(result));
            leaving = leavingEnd;
            joining = joiningEnd;
        }
    }
    return builder.finished(size);
}

std::vector<qsizetype> PostingList::blockSizes() const
{
    std::vector<qsizetype> sizes;
    if (_chunks.isEmpty() && !_whole.isEmpty())
        sizes.push_back(_whole.size());
    for (const Chunk &chunk : _chunks) {
        for (const Block &block : chunk.blocks)
            sizes.push_back(block.numbers.size());
    }
    return sizes;
}

std::vector<qsizetype> PostingList::chunkSizes() const
{
    std::vector<qsizetype> sizes;
    if (_chunks.isEmpty() && !_whole.isEmpty())
        sizes.push_back(1);
    for (const Chunk &chunk : _chunks)
        sizes.push_back(chunk.blocks.size());
    return sizes;
}

PostingList::Cursor::Cursor(const PostingList &list)
{
    if (list._chunks.isEmpty()) {
        _at = list._whole.constData();
        _end = _at + list._whole.size();
        return;
    }
    _nextChunk = list._chunks.constData();
    _chunksEnd = _nextChunk + list._chunks.size();
    enterNextChunk();
    enterNextBlock();
}

void PostingList::Cursor::enterNextChunk()
{
    _nextBlock = _nextChunk->blocks.constData();
    _blocksEnd = _nextBlock + _nextChunk->blocks.size();
    ++_nextChunk;
}

void PostingList::Cursor::enterNextBlock()
{
    if (_nextBlock == _blocksEnd) {
        if (_nextChunk == _chunksEnd)
            return;
        enterNextChunk();
    }
    _at = _nextBlock->numbers.constData();
    _end = _at + _nextBlock->numbers.size();
    ++_nextBlock;
}

void PostingList::Cursor::seek(quint32 number)
{
    if (atEnd())
        return;
    if (_end[-1] < number) {
        // The chunks' last numbers lie side by side, and so do the blocks' of a chunk: the chunks
        // and blocks passed over are never read.
        if (_nextBlock == _blocksEnd || _blocksEnd[-1].last < number) {
            while (_nextChunk != _chunksEnd && _nextChunk->last < number)
                ++_nextChunk;
            if (_nextChunk == _chunksEnd) {
                _at = _end;
                return;
            }
            enterNextChunk();
        }
        while (_nextBlock->last < number)
            ++_nextBlock;
        enterNextBlock();
    }
    _at = firstNotBelow(_at, _end, number);
}

} // namespace corvanta
