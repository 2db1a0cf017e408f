#include "core/offline/posting_list.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <span>
#include <string_view>

using namespace corvanta;

namespace {

// Small blocks, so that a few dozen numbers span several blocks and several chunks.
constexpr qsizetype kBlock = 8;
constexpr qsizetype kChunk = PostingList::chunkCapacity(kBlock);
constexpr quint32 kChunkNumbers = kBlock * kChunk;

using Numbers = std::vector<quint32>;

Numbers walked(const PostingList &list)
{
    Numbers numbers;
    for (PostingList::Cursor cursor(list); !cursor.atEnd(); cursor.next())
        numbers.push_back(*cursor);
    return numbers;
}

Numbers range(quint32 first, quint32 last, quint32 step = 1)
{
    Numbers numbers;
    for (quint32 number = first; number <= last; number += step)
        numbers.push_back(number);
    return numbers;
}

PostingList listOf(const std::vector<Numbers> &parts)
{
    std::vector<PostingList> lists(parts.size());
    std::vector<const PostingList *> order;
    for (size_t part = 0; part < parts.size(); ++part) {
        for (quint32 number : parts[part])
            lists[part].append(number);
        order.push_back(&lists[part]);
    }
    return PostingList::joined(order, kBlock);
}

qsizetype sum(const std::vector<qsizetype> &sizes)
{
    return std::accumulate(sizes.begin(), sizes.end(), qsizetype(0));
}

// The list holds exactly `numbers`, in blocks of at most kBlock numbers and chunks of at most
// kChunk blocks, none empty, and a cursor seeks to each place as a search of the plain list finds
// it, from the start and along the way.
void expectHolds(const PostingList &list, const Numbers &numbers)
{
    ASSERT_EQ(walked(list), numbers);
    EXPECT_EQ(list.size(), qsizetype(numbers.size()));
    if (!numbers.empty()) {
        EXPECT_EQ(list.back(), numbers.back());
    }
    const std::vector<qsizetype> sizes = list.blockSizes();
    EXPECT_EQ(sum(sizes), list.size());
    for (qsizetype size : sizes) {
        EXPECT_GT(size, 0);
        EXPECT_LE(size, kBlock);
    }
    const std::vector<qsizetype> chunks = list.chunkSizes();
    EXPECT_EQ(sum(chunks), qsizetype(sizes.size()));
    for (qsizetype size : chunks) {
        EXPECT_GT(size, 0);
        EXPECT_LE(size, kChunk);
    }
    Numbers targets = {0, std::numeric_limits<quint32>::max()};
    for (quint32 number : numbers)
        targets.insert(targets.end(), {number - 1, number, number + 1});
    std::sort(targets.begin(), targets.end());
    PostingList::Cursor along(list);
    for (quint32 target : targets) {
        SCOPED_TRACE(target);
        const auto expected = std::lower_bound(numbers.begin(), numbers.end(), target);
        PostingList::Cursor fresh(list);
        for (PostingList::Cursor *cursor : {&fresh, &along}) {
            cursor->seek(target);
            ASSERT_EQ(cursor->atEnd(), expected == numbers.end());
            if (expected != numbers.end()) {
                EXPECT_EQ(**cursor, *expected);
            }
        }
    }
}

Numbers editedPlainly(Numbers numbers, const Numbers &out, const Numbers &in)
{
    std::set<quint32> held(numbers.begin(), numbers.end());
    for (quint32 number : out)
        held.erase(number);
    held.insert(in.begin(), in.end());
    return Numbers(held.begin(), held.end());
}

// A list edited alongside a plain copy, each version kept: every edit must answer as the plain
// list does, and leave the versions before it as they were.
class EditedAlongside
{
public:
    explicit EditedAlongside(const Numbers &numbers)
        : _list(listOf({numbers}))
        , _plain(numbers)
    {}

    void edit(const std::set<quint32> &out, const std::set<quint32> &in)
    {
        const Numbers leaving(out.begin(), out.end());
        const Numbers joining(in.begin(), in.end());
        _list = _list.edited(leaving, joining, kBlock);
        _plain = editedPlainly(_plain, leaving, joining);
        expectHolds(_list, _plain);
        _versions.emplace_back(_list, _plain);
    }

    void expectVersionsKept() const
    {
        for (const auto &[version, numbers] : _versions)
            ASSERT_EQ(walked(version), numbers);
    }

private:
    PostingList _list;
    Numbers _plain;
    std::vector<std::pair<PostingList, Numbers>> _versions;
};

} // namespace

TEST(PostingList, JoinedPartsFillWholeBlocks)
{
    const PostingList list = listOf({range(1, 5), {}, range(6, 20), range(21, 23)});
    expectHolds(list, range(1, 23));
    EXPECT_EQ(list.blockSizes(), (std::vector<qsizetype>{8, 8, 7}));
    EXPECT_EQ(list.chunkSizes(), (std::vector<qsizetype>{kChunk, 3 - kChunk}));
    // Full chunks too, but for the last.
    const PostingList chunked = listOf({range(1, 100), range(101, 150)});
    expectHolds(chunked, range(1, 150));
    std::vector<qsizetype> chunks = chunked.chunkSizes();
    EXPECT_EQ(chunks.size(), size_t((19 + kChunk - 1) / kChunk));
    chunks.pop_back();
    EXPECT_EQ(chunks, std::vector<qsizetype>(chunks.size(), kChunk));
    expectHolds(listOf({range(1, 8)}), range(1, 8));
    expectHolds(listOf({}), {});
}

// A list made at its size and filled in place, in pieces written in any order (as each processor
// writes its own), holds its numbers in full blocks and full chunks but for the last.
TEST(PostingList, FilledInPlaceInWholeBlocks)
{
    for (const quint32 size : {1U, 8U, 9U, 23U, 150U}) {
        SCOPED_TRACE(size);
        const Numbers numbers = range(5, 5 + 3 * (size - 1), 3);
        PostingList list = PostingList::ofSize(qsizetype(size), kBlock);
        // Pieces that start and end inside blocks as well as at their edges.
        const Numbers cuts = {0, size / 3, size / 2, size - 1, size};
        for (size_t piece = cuts.size() - 1; piece > 0; --piece) {
            std::span<quint32> free;
            for (quint32 index = cuts[piece - 1]; index < cuts[piece]; ++index) {
                if (free.empty())
                    free = list.placesFrom(index);
                free.front() = numbers[index];
                free = free.subspan(1);
            }
        }
        list.seal();
        expectHolds(list, numbers);
        std::vector<qsizetype> blocks = list.blockSizes();
        EXPECT_EQ(blocks.back(), qsizetype(size - 1) % kBlock + 1);
        blocks.pop_back();
        EXPECT_EQ(blocks, std::vector<qsizetype>(blocks.size(), kBlock));
        std::vector<qsizetype> chunks = list.chunkSizes();
        chunks.pop_back();
        EXPECT_EQ(chunks, std::vector<qsizetype>(chunks.size(), kChunk));
    }
}

// Each edit made to the list the one before gave, from blocks 10..80, 90..160, ... 330..400.
TEST(PostingList, EditsAnswerLikeThePlainList)
{
    struct Step
    {
        const char *name;
        Numbers out;
        Numbers in;
    };
    const Step steps[] = {
        {"into a block that is full", {}, {25}},
        {"between two blocks", {}, {85, 86}},
        {"the first and last of a block leave", {90, 160}, {}},
        {"a block emptied", range(100, 150, 10), {}},
        {"a few left join the block before", range(170, 230, 10), {}},
        {"before the first", {}, {1, 2, 3}},
        {"after the last, many", {}, range(1000, 1040)},
        {"a number leaves and comes back", {25}, {25}},
        {"out and in across every block", range(10, 400, 20), range(5, 405, 40)},
        {"all but one leave", {}, {}},
        {"everything leaves", {}, {}},
        {"a list again", {}, range(7, 70, 3)},
    };
    PostingList list = listOf({range(10, 200, 10), range(210, 400, 10)});
    Numbers plain = walked(list);
    for (Step step : steps) {
        SCOPED_TRACE(step.name);
        if (std::string_view(step.name) == "all but one leave")
            step.out = Numbers(plain.begin() + 1, plain.end());
        if (std::string_view(step.name) == "everything leaves")
            step.out = plain;
        const Numbers before = plain;
        const PostingList previous = list;
        list = list.edited(step.out, step.in, kBlock);
        plain = editedPlainly(plain, step.out, step.in);
        expectHolds(list, plain);
        // The version it came from is as it was.
        EXPECT_EQ(walked(previous), before);
    }
}

TEST(PostingList, RandomEditsAnswerLikeThePlainList)
{
    QRandomGenerator random(7);
    EditedAlongside edited(range(0, 600, 3));
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::set<quint32> out;
        std::set<quint32> in;
        const int edits = int(random.bounded(1, 40));
        for (int i = 0; i < edits; ++i) {
            // Mostly near one place, as a few products of one name change.
            const quint32 number =
                round % 3 == 0 ? random.bounded(700u) : 300 + random.bounded(30u) * (round % 7);
            (random.bounded(2) == 0 ? out : in).insert(number);
        }
        edited.edit(out, in);
    }
    edited.expectVersionsKept();
}

// Each edit made to a list of four full chunks of even numbers, 10..520, and compared with the
// plain list; then the edited version edited again at both ends, as the next change edits it.
TEST(PostingList, EditsAtChunkEdgesAnswerLikeThePlainList)
{
    constexpr quint32 kFirst = 10;
    const auto first = [](quint32 chunk) { return kFirst + 2 * kChunkNumbers * chunk; };
    const auto last = [&](quint32 chunk) { return first(chunk + 1) - 2; };
    const auto chunk = [&](quint32 index) { return range(first(index), last(index), 2); };
    const Numbers plain = range(first(0), last(3), 2);
    const struct
    {
        const char *name;
        Numbers out;
        Numbers in;
    } cases[] = {
        {"the first and last of a chunk leave", {first(1), last(1)}, {}},
        {"the last of one chunk and the first of the next leave", {last(1), first(2)}, {}},
        {"one between two chunks", {}, {last(1) + 1}},
        {"a chunk emptied", chunk(1), {}},
        {"the first chunk emptied", chunk(0), {}},
        {"the last chunk emptied", chunk(3), {}},
        {"all but the first chunk emptied", range(first(1), last(3), 2), {}},
        {"a chunk emptied and filled again", chunk(2), chunk(2)},
        {"a chunk emptied and filled between", chunk(2), range(first(2) + 1, last(2) - 1, 2)},
        {"a chunk emptied, and one after the last", chunk(1), {last(3) + 1}},
        {"a chunk left with its first number", range(first(1) + 2, last(1), 2), {}},
        {"a chunk left with its last number", range(first(1), last(1) - 2, 2), {}},
        {"every chunk left with one number", range(first(0) + 2, last(3), 2), {}},
        {"a chunk doubled", {}, range(first(1) + 1, last(1) - 1, 2)},
        {"many after the last", {}, range(last(3) + 1, last(3) + 3 * kChunkNumbers)},
        {"one out of each chunk, others in",
         {first(0) + 4, first(1) + 4, first(2) + 4, first(3) + 4},
         {0, first(1) + 5, last(2) + 1, 5000}},
        {"everything leaves", plain, {}},
    };
    const PostingList list = listOf({range(first(0), 98, 2), range(100, last(3), 2)});
    ASSERT_EQ(list.chunkSizes(), std::vector<qsizetype>(4, kChunk));
    for (const auto &edit : cases) {
        SCOPED_TRACE(edit.name);
        const PostingList next = list.edited(edit.out, edit.in, kBlock);
        const Numbers expected = editedPlainly(plain, edit.out, edit.in);
        expectHolds(next, expected);
        EXPECT_EQ(walked(list), plain);
        const Numbers ends = {kFirst - 1, 9000};
        expectHolds(next.edited({}, ends, kBlock), editedPlainly(expected, {}, ends));
        expectHolds(next, expected);
    }
}

// Many edits that each take most numbers of one chunk leave neither a trail of tiny blocks nor one
// of tiny chunks: what is left is gathered with what is before it.
TEST(PostingList, ThinnedOutChunkByChunkGathersWhatIsLeft)
{
    constexpr quint32 kChunks = 24;
    PostingList list = listOf({range(0, kChunks * kChunkNumbers - 1)});
    Numbers plain = walked(list);
    for (quint32 index = 0; index < kChunks; ++index) {
        const quint32 first = index * kChunkNumbers;
        // The first number of the chunk stays, the others leave.
        const Numbers out = range(first + 1, first + kChunkNumbers - 1);
        list = list.edited(out, {}, kBlock);
        plain = editedPlainly(plain, out, {});
        expectHolds(list, plain);
    }
    EXPECT_LE(list.blockSizes().size(), size_t(2 * qsizetype(kChunks) / kBlock));
    EXPECT_LE(list.chunkSizes().size(), 2u);
}

TEST(PostingList, RandomEditsAcrossChunksAnswerLikeThePlainList)
{
    QRandomGenerator random(11);
    constexpr quint32 kTop = 3000;
    EditedAlongside edited(range(0, kTop, 2));
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        std::set<quint32> out;
        std::set<quint32> in;
        const quint32 from = random.bounded(kTop);
        const quint32 span = random.bounded(1u, 3 * kChunkNumbers);
        switch (round % 4) {
        case 0: // scattered over the whole list
            for (int i = 0; i < 30; ++i)
                (random.bounded(2) == 0 ? out : in).insert(random.bounded(kTop + 100));
            break;
        case 1: // a stretch emptied
            for (quint32 number = from; number < from + span; ++number)
                out.insert(number);
            break;
        case 2: // a stretch filled
            for (quint32 number = from; number < from + span; ++number)
                in.insert(number);
            break;
        default: // a stretch emptied and a few come back
            for (quint32 number = from; number < from + span; ++number)
                (number % 7 == 0 ? in : out).insert(number);
        }
        edited.edit(out, in);
    }
    edited.expectVersionsKept();
}

// Appending goes on past full blocks and chunks of the usual size.
TEST(PostingList, AppendsAfterFullChunks)
{
    constexpr qsizetype kFullChunk = PostingList::chunkCapacity(PostingList::kBlockSize);
    constexpr quint32 kFull = PostingList::kBlockSize * kFullChunk;
    PostingList parts[2];
    for (quint32 number = 0; number < kFull; ++number)
        parts[number * 2 / kFull].append(number);
    PostingList list = PostingList::joined({&parts[0], &parts[1]});
    for (quint32 number = kFull; number < kFull + 300; ++number)
        list.append(number);
    EXPECT_EQ(walked(list), range(0, kFull + 299));
    EXPECT_EQ(list.back(), kFull + 299);
    EXPECT_EQ(list.chunkSizes(), (std::vector<qsizetype>{kFullChunk, 2}));
    for (const quint32 target : {0u, kFull - 1, kFull, kFull + 299}) {
        PostingList::Cursor cursor(list);
        cursor.seek(target);
        ASSERT_FALSE(cursor.atEnd());
        EXPECT_EQ(*cursor, target);
    }
}
