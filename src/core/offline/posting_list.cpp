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

void PostingList::appendToBlocks(quint32 number)
{
    if (_blocks.back().numbers.size() < kBlockSize) {
        Block &last = _blocks.back();
        last.numbers.append(number);
        last.last = number;
    } else {
        _blocks.append(Block{number, QList<quint32>{number}});
    }
}

PostingList PostingList::ofBlocks(QList<Block> blocks, qsizetype size)
{
    PostingList list;
    if (blocks.size() == 1)
        list._whole = std::move(blocks.front().numbers);
    else
        list._blocks = std::move(blocks);
    list._size = size;
    return list;
}

PostingList PostingList::joined(const std::vector<const PostingList *> &lists, qsizetype blockSize)
{
    qsizetype total = 0;
    for (const PostingList *list : lists)
        total += list->size();
    QList<Block> blocks;
    blocks.reserve((total + blockSize - 1) / blockSize);
    QList<quint32> filling;
    const auto take = [&](const QList<quint32> &numbers) {
        for (qsizetype from = 0; from < numbers.size();) {
            if (filling.isEmpty())
                filling.reserve(std::min(blockSize, total));
            const qsizetype count = std::min(numbers.size() - from, blockSize - filling.size());
            const qsizetype held = filling.size();
            filling.resize(held + count);
            std::copy_n(numbers.constData() + from, count, filling.data() + held);
            from += count;
            total -= count;
            if (filling.size() == blockSize || total == 0) {
                const quint32 last = filling.back();
                blocks.append({last, std::exchange(filling, {})});
            }
        }
    };
    qsizetype size = 0;
    for (const PostingList *list : lists) {
        size += list->size();
        if (list->_blocks.isEmpty())
            take(list->_whole);
        for (const Block &block : list->_blocks)
            take(block.numbers);
    }
    return ofBlocks(std::move(blocks), size);
}

PostingList PostingList::edited(const std::vector<quint32> &out, const std::vector<quint32> &in,
                                qsizetype blockSize) const
{
    QList<Block> blocks;
    blocks.reserve(std::max<qsizetype>(_blocks.size(), 1) + qsizetype(in.size()) / blockSize + 1);
    qsizetype size = 0;
    // An edited run goes in even pieces of at most a block; a small remainder joins the block
    // before when that has room, so that removals do not leave a trail of tiny blocks.
    const auto place = [&](QList<quint32> numbers) {
        const qsizetype count = numbers.size();
        size += count;
        if (count == 0)
            return;
        if (count < blockSize / 4 && !blocks.isEmpty() &&
            blocks.back().numbers.size() + count <= blockSize) {
            Block &before = blocks.back();
            before.numbers.append(numbers);
            before.last = numbers.back();
            return;
        }
        const qsizetype pieces = (count + blockSize - 1) / blockSize;
        if (pieces == 1) {
            const quint32 last = numbers.back();
            blocks.append({last, std::move(numbers)});
            return;
        }
        for (qsizetype piece = 0; piece < pieces; ++piece) {
            const qsizetype from = count * piece / pieces;
            const qsizetype to = count * (piece + 1) / pieces;
            blocks.append({numbers.at(to - 1), numbers.mid(from, to - from)});
        }
    };
    if (_blocks.isEmpty()) {
        const quint32 *numbers = _whole.constData();
        place(merged(numbers, numbers + _whole.size(), out.cbegin(), out.cend(), in.cbegin(),
                     in.cend()));
        return ofBlocks(std::move(blocks), size);
    }
    Numbers leaving = out.cbegin();
    Numbers joining = in.cbegin();
    for (qsizetype index = 0; index < _blocks.size(); ++index) {
        const Block &block = _blocks.at(index);
        // A block takes the numbers up to its last; the last block takes all the rest.
        const bool final = index + 1 == _blocks.size();
        const Numbers leavingEnd =
            final ? out.cend() : std::upper_bound(leaving, out.cend(), block.last);
        const Numbers joiningEnd =
            final ? in.cend() : std::upper_bound(joining, in.cend(), block.last);
        if (leaving == leavingEnd && joining == joiningEnd) {
            size += block.numbers.size();
            blocks.append(block);
            continue;
        }
        const quint32 *numbers = block.numbers.constData();
        place(merged(numbers, numbers + block.numbers.size(), leaving, leavingEnd, joining,
                     joiningEnd));
        leaving = leavingEnd;
        joining = joiningEnd;
    }
    return ofBlocks(std::move(blocks), size);
}

std::vector<qsizetype> PostingList::blockSizes() const
{
    std::vector<qsizetype> sizes;
    if (_blocks.isEmpty() && !_whole.isEmpty())
        sizes.push_back(_whole.size());
    for (const Block &block : _blocks)
        sizes.push_back(block.numbers.size());
    return sizes;
}

PostingList::Cursor::Cursor(const PostingList &list)
{
    if (list._blocks.isEmpty()) {
        _at = list._whole.constData();
        _end = _at + list._whole.size();
        return;
    }
    _nextBlock = list._blocks.constData();
    _blocksEnd = _nextBlock + list._blocks.size();
    enterNextBlock();
}

void PostingList::Cursor::enterNextBlock()
{
    if (_nextBlock == _blocksEnd)
        return;
    _at = _nextBlock->numbers.constData();
    _end = _at + _nextBlock->numbers.size();
    ++_nextBlock;
}

void PostingList::Cursor::seek(quint32 number)
{
    if (atEnd())
        return;
    if (_end[-1] < number) {
        // The blocks' last numbers lie side by side: the blocks passed over are never read.
        while (_nextBlock != _blocksEnd && _nextBlock->last < number)
            ++_nextBlock;
        if (_nextBlock == _blocksEnd) {
            _at = _end;
            return;
        }
        enterNextBlock();
    }
    _at = firstNotBelow(_at, _end, number);
}

} // namespace corvanta
