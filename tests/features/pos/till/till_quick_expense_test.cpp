// A quick expense recorded from the real till: queued while the backend cannot be reached, and
// sent once when it can.
#include "support/session_fixture.h"
#include "support/till_fixture.h"

#include "core/sync/sync_engine.h"
#include "features/expenses/widgets/quick_expense_sheet.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QMutex>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

class TillQuickExpenseTest : public TillTest
{
protected:
    TillQuickExpenseTest()
    {
        backend.on("GET", "/expense-categories",
                   FakeResponse::json(
                       R"([{"id":"cat-tea","name":"Tea","color":"rose"},)"
                       R"({"id":"cat-old","name":"Old","color":"sky","isArchived":true}])"));
        backend.on("GET", "/expenses", FakeResponse::json(R"({"data":[],"total":0})"));
        backend.on("GET", "/expenses/summary", FakeResponse::json(R"({"total":0,"count":0})"));
        backend.on("POST", "/expenses", [this](const RecordedRequest &request) {
            QMutexLocker lock(&mutex);
            received.append(QJsonDocument::fromJson(request.body).object());
            return FakeResponse::json("{}", 201);
        });
    }

    QuickExpenseSheet *sheet() { return root->findChild<QuickExpenseSheet *>(); }

    QList<QJsonObject> sent()
    {
        QMutexLocker lock(&mutex);
        return received;
    }

    // Handlers run on the server's threads.
    QMutex mutex;
    QList<QJsonObject> received;
};

TEST_F(TillQuickExpenseTest, IsQueuedOfflineAndSentOnce)
{
    PosScreen &till = openTill();
    fake::Fault unreachable;
    unreachable.drop = true;
    backend.fault("POST", "/expenses", unreachable);

    till.openQuickExpense();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() != nullptr; }, 3000));
    QuickExpenseSheet &quick = *sheet();
    // The first active category is taken; the archived one is never offered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quick.selectedCategory().has_value(); }, 3000));
    EXPECT_EQ(*quick.selectedCategory(), QStringLiteral("cat-tea"));
    EXPECT_FALSE(quick.findChild<QWidget *>(QStringLiteral("quickExpenseCategory_cat-old")));
    for (const Qt::Key key : {Qt::Key_0, Qt::Key_4, Qt::Key_5, Qt::Key_Period, Qt::Key_5})
        QTest::keyClick(&quick, key);
    EXPECT_EQ(quick.typed(), QStringLiteral("45.5"));
    saveCheckedPicture(*root, QStringLiteral("quick-expense-1280-en.png"));
    QTest::keyClick(&quick, Qt::Key_Return);
    // A second Enter while saving records nothing more.
    QTest::keyClick(&quick, Qt::Key_Return);

    // Queued: the sheet closes as it does online.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, 10000));
    EXPECT_TRUE(sent().isEmpty());

    backend.clearFaults();
    clock.advance(std::chrono::seconds(10)); // past the retry pause
    QCoro::waitFor(context().syncEngine->drain());
    // The drain sends every row that waits: a second expense would have gone with the first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sent().size() == 1 && !context().syncEngine->isDraining(); }, 10000));
    ASSERT_EQ(sent().size(), 1);
    const QJsonObject expense = sent().first();
    EXPECT_EQ(expense["amount"].toDouble(), 45.5);
    EXPECT_EQ(expense["categoryId"].toString(), QStringLiteral("cat-tea"));
    EXPECT_FALSE(expense.contains("notes"));
    EXPECT_FALSE(expense["offlineSyncId"].toString().isEmpty());
}

TEST_F(TillQuickExpenseTest, IsNotOfferedToACashier)
{
    UserInfo cashier = user(QStringLiteral("u-2"));
    cashier.role = Role::cashier;
    cashier.setRoles({Role::cashier});
    saveSession(cashier, {store(QStringLiteral("s1"))});
    PosScreen &till = openTill();
    till.openQuickExpense();
    // A sheet would open within the call, or a turn of the event queue later.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(sheet());
}

} // namespace
