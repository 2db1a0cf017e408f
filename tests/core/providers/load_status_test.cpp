/*
 * Pins down how LoadStatus follows loads that may overlap. A load starts with begin, which hands
 * out a ticket, and ends with succeed or fail; isLatest tells whether a newer load has started
 * since. Passing true to begin makes the load quiet: it neither raises the loading state nor
 * lowers one that already stands.
 */
#include "core/providers/load_status.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

TEST(LoadStatus, OnlyTheNewestLoadIsLatest)
{
    LoadStatus status;
    const LoadStatus::Ticket first = status.begin();
    const LoadStatus::Ticket second = status.begin(true);
    EXPECT_FALSE(status.isLatest(first));
    EXPECT_TRUE(status.isLatest(second));
    // A quiet reload started while a shown load runs leaves it shown as loading.
    EXPECT_TRUE(status.loading());
}

TEST(LoadStatus, AnswersSetLoadingLoadedAndTheError)
{
    LoadStatus status;
    EXPECT_FALSE(status.loading());
    EXPECT_FALSE(status.hasLoaded());

    status.begin(true);
    EXPECT_FALSE(status.loading()) << "a quiet load stands no loading state";
    status.fail(QStringLiteral("offline"));
    EXPECT_FALSE(status.loading());
    EXPECT_FALSE(status.hasLoaded());
    EXPECT_EQ(status.error(), QStringLiteral("offline"));

    status.begin();
    EXPECT_TRUE(status.loading());
    EXPECT_EQ(status.error(), QStringLiteral("offline")) << "the error stands until an answer";
    // A failure without a text leaves the error as it is, neither setting nor clearing it.
    status.fail(std::nullopt);
    EXPECT_EQ(status.error(), QStringLiteral("offline")) << "kept when the failure keeps the rows";

    status.begin();
    status.succeed();
    EXPECT_FALSE(status.loading());
    EXPECT_TRUE(status.hasLoaded());
    EXPECT_FALSE(status.error());

    status.begin();
    status.fail(std::nullopt);
    EXPECT_TRUE(status.hasLoaded()) << "a failed reload keeps the earlier answer";
    // The success before had cleared "offline", and a failure without a text adds nothing new.
    EXPECT_FALSE(status.error());
}

TEST(LoadStatus, AFailureIsAnAnswerButNotALoad)
{
    LoadStatus status;
    status.begin();
    status.fail(std::nullopt);
    EXPECT_TRUE(status.hasAnswered());
    EXPECT_FALSE(status.hasLoaded());
    status.forgetLoaded();
    // Forgetting resets the answered state too, even when the answer was a failure.
    EXPECT_FALSE(status.hasAnswered());
}

TEST(LoadStatus, AStatusMayStandLoadingBeforeItsFirstLoad)
{
    LoadStatus status(LoadStatus::Start::loading);
    EXPECT_TRUE(status.loading());
    const LoadStatus::Ticket first = status.begin(true);
    EXPECT_TRUE(status.loading()) << "a quiet first load leaves the loader up";
    EXPECT_TRUE(status.isLatest(first));
    status.succeed();
    EXPECT_FALSE(status.loading());
}

TEST(LoadStatus, ForgettingTheLoadedAnswerKeepsARunningLoad)
{
    LoadStatus status;
    status.begin();
    status.fail(QStringLiteral("offline"));
    status.begin();
    status.succeed();
    // This load is still running when the earlier answer is forgotten.
    const LoadStatus::Ticket running = status.begin();
    status.forgetLoaded();
    EXPECT_FALSE(status.hasLoaded());
    EXPECT_FALSE(status.error());
    EXPECT_TRUE(status.loading());
    // The ticket stays valid, so the running load's answer will still be accepted.
    EXPECT_TRUE(status.isLatest(running));
}

} // namespace
