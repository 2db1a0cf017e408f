/*
 * Checks that a list of queued records follows the outbox table by itself and shows it page by
 * page. Tests write rows to a temporary database with enqueue(), build a list with makeList(), and
 * then change rows through the database and never through the list. The list learns of a change
 * some time after the write, so tests wait with qWaitFor on shownIds() or hiddenCount() before
 * they check the cards, the placeholder and the line that tells how many more wait.
 */
#include "core/i18n/translator.h"
#include "core/widgets/pending_card.h"
#include "core/widgets/pending_chip.h"
#include "core/widgets/pending_record_list.h"

#include "support/checked_picture.h"
#include "support/qt_printers.h"
#include "support/settled_layout.h"
#include "support/temp_database.h"
#include "support/test_output.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class PendingRecords : public ::testing::Test
{
protected:
    // Waits until the row is written and gives its id, which tests compare with shownIds(). Sync
    // id, kind, store and time vary between tests; the rest is the same for each row.
    qint64 enqueue(const char *syncId, const char *kind, const char *store, const char *createdAt)
    {
        return await(file.db.enqueue(at(createdAt), QStringLiteral("/sync"),
                                     QString::fromUtf8(kind), QString::fromUtf8(syncId), {}, 5,
                                     QString::fromUtf8(store), QStringLiteral("u1")));
    }

    // Each record as its card: the receipt and the chip.
    PendingRecordList *makeList(AppDatabase *database, std::optional<QString> store)
    {
        auto *placeholder = new QLabel(QStringLiteral("nothing waits"));
        placeholder->setObjectName(QStringLiteral("placeholder"));
        // Called by the list for each row it shows. It uses the fixture's translator, so the
        // fixture has to outlive the list.
        const auto builder = [this](const OutboxData &row) -> QWidget * {
            auto *content = new QWidget;
            auto *layout = new QHBoxLayout(content);
            auto *receipt = new QLabel(row.provisionalReceipt(), content);
            receipt->setObjectName(QStringLiteral("receipt"));
            layout->addWidget(receipt);
            layout->addWidget(new PendingChip(translator, row.status, content));
            return new PendingCard(content);
        };
        // The kind is fixed to sale, so rows of another kind must stay out of each list made here.
        auto *rows = new PendingRows(QStringLiteral("sale"), database, std::move(store));
        auto *list = new PendingRecordList(builder, placeholder, rows, &window);
        // A test may make several lists in one window, and a widget can have just one layout, so
        // only the first call creates it.
        if (!window.layout())
            new QVBoxLayout(&window);
        window.layout()->addWidget(list);
        window.resize(360, 240);
        window.show();
        return list;
    }

    // Asks whether the label would be visible if the list were, so the answer does not depend on
    // the state of the window.
    static bool placeholderShown(PendingRecordList *list)
    {
        return list->findChild<QLabel *>(QStringLiteral("placeholder"))->isVisibleTo(list);
    }

    // Declared ahead of the window so that it is destroyed after it: the lists are children of the
    // window and still hold the database and the translator until then.
    TempDatabase file;
    Translator translator;
    QWidget window;
};

} // namespace

TEST_F(PendingRecords, WithoutStoreOrDatabaseShowsThePlaceholder)
{
    enqueue("a", "sale", "s1", "2024-03-05T10:00:00Z");
    const auto lists = {makeList(&file.db, std::nullopt), makeList(nullptr, QStringLiteral("s1"))};
    // A list that watches, made after them, shows the row once the database has answered: a watch
    // of theirs would have been answered before.
    PendingRecordList *watching = makeList(&file.db, QStringLiteral("s1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watching->shownIds().size() == 1; }));
    for (auto *list : lists) {
        EXPECT_TRUE(placeholderShown(list));
        EXPECT_TRUE(list->shownIds().isEmpty());
    }
}

TEST_F(PendingRecords, FollowsTheQueuedRowsOfItsKindAndStore)
{
    const qint64 first = enqueue("a", "sale", "s1", "2024-03-05T10:00:00Z");
    enqueue("b", "expense", "s1", "2024-03-05T10:00:01Z");
    enqueue("c", "sale", "s2", "2024-03-05T10:00:02Z");
    PendingRecordList *list = makeList(&file.db, QStringLiteral("s1"));
    // Rows b and c differ from the first in kind or in store, one each, so this shows that both
    // filters work.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->shownIds() == QList<qint64>{first}; }));
    EXPECT_FALSE(placeholderShown(list));

    // A new sale comes on top without any action.
    const qint64 second = enqueue("d", "sale", "s1", "2024-03-05T10:00:03Z");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->shownIds() == QList<qint64>{second, first}; }));
    const auto chips = list->findChildren<QLabel *>(QStringLiteral("pendingChipText"));
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->text(), QStringLiteral("Waiting to sync"));
    // The picture is taken only after the layout has come to rest, or it could catch cards on
    // their way to their places.
    waitForSettledLayout(*list);
    saveCheckedPicture(*list, QStringLiteral("pending_record_list.png"));

    // Given up after ten refusals: still shown, marked as not sent. Sent: gone.
    await(file.db.markAttemptFailed(first, 9));
    await(file.db.markSynced(second, std::nullopt, QStringLiteral("R1")));
    // One wait covers both writes: the sent row has to go while the refused one stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->shownIds() == QList<qint64>{first}; }));
    EXPECT_EQ(list->findChild<QLabel *>(QStringLiteral("pendingChipText"))->text(),
              QStringLiteral("Not sent"));

    // Emptying the table has to reach the list like any other change and bring the placeholder
    // back.
    await(file.db.clearAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->shownIds().isEmpty(); }));
    EXPECT_TRUE(placeholderShown(list));
}

// A till long offline holds more rows than anyone reads: the newest page shows, with how many more
// wait, and each press of the button shows the next page.
TEST_F(PendingRecords, ShowsTheNewestPageAndTellsHowManyMoreWait)
{
    // Two full pages and three rows more, so that the last page is a partial one. The text
    // expected below, 53 more, means a page of 50 and 103 rows in all.
    constexpr int kRows = PendingRecordList::kPageRows * 2 + 3;
    QList<qint64> newestFirst;
    for (int i = 0; i < kRows; ++i) {
        const QByteArray syncId = "s" + QByteArray::number(i);
        // One second between rows gives them a clear order, from 10:00:00 to 10:01:42. The ISO
        // text of a local time carries no zone, so the Z is added to mark it as UTC.
        const QByteArray createdAt =
            QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addSecs(i).toString(Qt::ISODate).toUtf8() +
            'Z';
        newestFirst.prepend(enqueue(syncId.constData(), "sale", "s1", createdAt.constData()));
    }
    translator.attachTo(&window);
    PendingRecordList *list = makeList(&file.db, QStringLiteral("s1"));
    const auto moreShown = [list] {
        return list->findChild<QWidget *>(QStringLiteral("pendingShowMore"))->isVisibleTo(list);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->shownIds().isEmpty(); }));
    EXPECT_EQ(list->shownIds(), newestFirst.mid(0, PendingRecordList::kPageRows));
    // 103 rows less the 50 shown leaves 53.
    EXPECT_EQ(list->hiddenCount(), kRows - PendingRecordList::kPageRows);
    EXPECT_TRUE(moreShown());
    EXPECT_EQ(list->findChild<QLabel *>(QStringLiteral("pendingMoreText"))->text(),
              QStringLiteral("53 more waiting"));

    auto *showMore = list->findChild<QPushButton *>(QStringLiteral("pendingShowMore"));
    EXPECT_EQ(showMore->text(), QStringLiteral("Show more"));
    showMore->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list->shownIds().size() == 2 * qsizetype(PendingRecordList::kPageRows); }));
    // The press widened the page to 100 rows, which leaves 3 of the 103.
    EXPECT_EQ(list->hiddenCount(), 3);

    // Sent rows leave the page and those behind move up into it.
    for (const qint64 id : newestFirst.mid(0, 4))
        await(file.db.markSynced(id, std::nullopt, std::nullopt));
    // With four rows sent, 99 are left. They fit into the widened page of 100, so the last three
    // move up, nothing is hidden and the line with the button goes away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->shownIds() == newestFirst.mid(4); }));
    EXPECT_EQ(list->hiddenCount(), 0);
    EXPECT_FALSE(moreShown());
    EXPECT_FALSE(placeholderShown(list));
}

// A drain sends the oldest rows first: while they go, the newest page stays with its cards as they
// were, and only the line under them follows the count.
TEST_F(PendingRecords, RowsSentBehindThePageLeaveItsCardsAlone)
{
    QList<qint64> oldestFirst;
    for (int i = 0; i < PendingRecordList::kPageRows + 5; ++i) {
        const QByteArray syncId = "s" + QByteArray::number(i);
        const QByteArray createdAt =
            QDateTime(QDate(2024, 3, 5), QTime(10, 0)).addSecs(i).toString(Qt::ISODate).toUtf8() +
            'Z';
        oldestFirst.append(enqueue(syncId.constData(), "sale", "s1", createdAt.constData()));
    }
    translator.attachTo(&window);
    PendingRecordList *list = makeList(&file.db, QStringLiteral("s1"));
    // 55 rows less a page of 50. Waiting for this count makes sure the cards are there before they
    // are collected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hiddenCount() == 5; }));
    // A QPointer turns null when its object is deleted, so these tell later whether the list kept
    // its cards or built new ones.
    QList<QPointer<PendingCard>> cards;
    for (PendingCard *card : list->findChildren<PendingCard *>())
        cards.append(card);
    ASSERT_EQ(cards.size(), PendingRecordList::kPageRows);

    // The three oldest rows lie behind the page, so the page keeps its 50 rows and the hidden
    // count drops from 5 to 2.
    for (const qint64 id : oldestFirst.mid(0, 3))
        await(file.db.markSynced(id, std::nullopt, std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hiddenCount() == 2; }));
    EXPECT_EQ(list->findChild<QLabel *>(QStringLiteral("pendingMoreText"))->text(),
              QStringLiteral("2 more waiting"));
    // A single null pointer means that a card was thrown away although its row had not changed.
    EXPECT_TRUE(std::all_of(cards.cbegin(), cards.cend(), [](const auto &card) { return card; }));
    EXPECT_EQ(list->shownIds().first(), oldestFirst.last());
}

// The end of a long list as the sales page shows it: the last cards, then the line that tells how
// many more wait.
TEST_F(PendingRecords, PictureOfTheEndOfALongList)
{
    for (int i = 0; i < PendingRecordList::kPageRows + 7; ++i) {
        const QByteArray syncId = "s" + QByteArray::number(i);
        enqueue(syncId.constData(), "sale", "s1", "2024-03-05T10:00:00Z");
    }
    translator.attachTo(&window);
    PendingRecordList *list = makeList(&file.db, QStringLiteral("s1"));
    // The count alone is not enough here: the last card must also be visible before its
    // surroundings are measured.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return list->hiddenCount() == 7 && list->findChildren<PendingCard *>().last()->isVisible();
    }));
    // Delivers the waiting layout requests now, so that the position read next is the final one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto *moreText = list->findChild<QLabel *>(QStringLiteral("pendingMoreText"));
    const int textBottom = moreText->mapTo(list, QPoint(0, moreText->height())).y();
    // A strip across the full width, from 150 pixels above the lower edge of the text to 12 below
    // it. With that edge at 1000 it covers 850 to 1012.
    const QRect end(0, textBottom - 150, list->width(), 162);
    const QString picture = outputPath(QStringLiteral("pending_record_list_more.png"));
    // Fails only when the picture cannot be written. How it looks is not compared with anything.
    EXPECT_TRUE(list->grab(end).save(picture)) << picture.toStdString();
}
