#pragma once

#include <QList>

#include <algorithm>
#include <span>
#include <vector>

namespace corvanta {

// Numbers in increasing order. A long list is held in blocks of a few hundred that never change
// once made, each implicitly shared, and the blocks in chunks of a few dozen, each implicitly
// shared too: a version of the list with a few numbers changed copies the directory of chunks and
// the chunks they land in, and inside those only the blocks, so that an edit costs what it changes
// and not the length of the list. A copy of the list costs one reference. A list that fits one
// block is held whole, without a directory, as most lists of an index are short.
class PostingList
{
    struct Block;
    struct Chunk;
    class Builder;

public:
    // The most numbers in a block.
    static constexpr qsizetype kBlockSize = 256;
    // The most blocks in a chunk. An edit copies a reference to each chunk and to each block of a
    // chunk it lands in: far fewer blocks in a chunk than numbers in a block keep both short, for
    // lists of a few dozen blocks as for lists of thousands.
    static constexpr qsizetype chunkCapacity(qsizetype blockSize)
    {
        return std::max<qsizetype>(2, blockSize / 8);
    }

    PostingList() = default;

    qsizetype size() const { return _size; }
    bool isEmpty() const { return _size == 0; }
    quint32 back() const { return _chunks.isEmpty() ? _whole.back() : _chunks.back().last; }
    // A number above every one held.
    void append(quint32 number)
    {
        if (_chunks.isEmpty())
            _whole.append(number);
        else
            appendToChunks(number);
        ++_size;
    }

    // The lists one after another, each one's numbers above those of the lists before: full blocks
    // and full chunks without room to spare.
    static PostingList joined(const std::vector<const PostingList *> &lists,
                              qsizetype blockSize = kBlockSize);
    // The same of runs of increasing numbers.
    static PostingList ofRuns(const std::vector<std::span<const quint32>> &runs,
                              qsizetype blockSize = kBlockSize);
    // A list of `size` numbers in full blocks and full chunks but for the last, to be filled in
    // place: every place written through placesFrom(), then seal() once. A large index is then
    // made without a copy of its numbers gathered elsewhere first.
    static PostingList ofSize(qsizetype size, qsizetype blockSize = kBlockSize);
    // The places from `index` to the end of its block, while the list is filled. Threads may fill
    // different places of one list at once: nothing of it is shared yet.
    std::span<quint32> placesFrom(qsizetype index);
    // Notes the last number of each block and chunk, once every place is filled.
    void seal();
    // The list without the numbers of `out` and with those of `in` (both increasing, without
    // repeats). A block whose numbers go below a quarter joins a neighbour that has room, and so
    // does a chunk whose blocks go below a quarter, or to one.
    PostingList edited(const std::vector<quint32> &out, const std::vector<quint32> &in,
                       qsizetype blockSize = kBlockSize) const;

    // Reads a list in order, and skips ahead without reading the chunks and blocks it skips.
    class Cursor
    {
    public:
        explicit Cursor(const PostingList &list);

        bool atEnd() const { return _at == _end; }
        quint32 operator*() const { return *_at; }
        void next()
        {
            if (++_at == _end)
                enterNextBlock();
        }
        // To the first number from here on that is not below `number`.
        void seek(quint32 number);

    private:
        void enterNextBlock();
        void enterNextChunk();

        const quint32 *_at = nullptr;
        const quint32 *_end = nullptr;
        const Block *_nextBlock = nullptr;
        const Block *_blocksEnd = nullptr;
        const Chunk *_nextChunk = nullptr;
        const Chunk *_chunksEnd = nullptr;
    };

    // The size of each block, in order; a list held whole is one block.
    std::vector<qsizetype> blockSizes() const;
    // The number of blocks in each chunk, in order; a list held whole is one chunk of one block.
    std::vector<qsizetype> chunkSizes() const;

private:
    struct Block
    {
        quint32 last = 0;
        QList<quint32> numbers;
    };
    struct Chunk
    {
        quint32 last = 0;
        QList<Block> blocks;
    };

    static PostingList ofChunks(QList<Chunk> chunks, qsizetype size);
    void appendToChunks(quint32 number);

    // The whole list while it fits one block, or was made by append() alone.
    QList<quint32> _whole;
    QList<Chunk> _chunks;
    qsizetype _size = 0;
};

} // namespace corvanta
