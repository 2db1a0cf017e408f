#include "core/offline/posting_list.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <string_view>

using namespace corvanta;

namespace {

// Small blocks, so that a few dozen numbers span several.
constexpr qsizetype kBlock = 8;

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

// The list holds exactly `numbers`, in blocks of at most kBlock, none empty, and a cursor seeks
// to each place as a search of the plain list finds it, from the start and along the way.
void expectHolds(const PostingList &list, const Numbers &numbers)
{
    ASSERT_EQ(walked(list), numbers);
    EXPECT_EQ(list.size(), qsizetype(numbers.size()));
    const std::vector<qsizetype> sizes = list.blockSizes();
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), qsizetype(0)), list.size());
    for (qsizetype size : sizes) {
        EXPECT_GT(size, 0);
        EXPECT_LE(size, kBlock);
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

} // namespace

TEST(PostingList, JoinedPartsFillWholeBlocks)
{
    const PostingList list = listOf({range(1, 5), {}, range(6, 20), range(21, 23)});
    expectHolds(list, range(1, 23));
    EXPECT_EQ(list.blockSizes(), (std::vector<qsizetype>{8, 8, 7}));
    expectHolds(listOf({range(1, 8)}), range(1, 8));
    expectHolds(listOf({}), {});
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
    PostingList list = listOf({range(0, 600, 3)});
    Numbers plain = range(0, 600, 3);
    std::vector<std::pair<PostingList, Numbers>> versions;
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
        const Numbers leaving(out.begin(), out.end());
        const Numbers joining(in.begin(), in.end());
        list = list.edited(leaving, joining, kBlock);
        plain = editedPlainly(plain, leaving, joining);
        expectHolds(list, plain);
        versions.emplace_back(list, plain);
    }
    for (const auto &[version, numbers] : versions)
        ASSERT_EQ(walked(version), numbers);
}
