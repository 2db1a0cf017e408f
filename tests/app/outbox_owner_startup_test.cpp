/*
 * Checks under whose session a sale waiting on the device goes out when the user changes, or when
 * the sale names no user. The device's state is written to the preferences and the database before
 * start(), so the program finds it as the leftovers of an earlier run. The tests then sign users
 * in, or start with a saved session, and compare the session's user with what the test backend
 * received. An answer for the confirmation dialog has to be set before the sign-in that raises the
 * question.
 */
#include "support/applied_sales.h"
#include "support/startup_fixture.h"

#include "core/db/app_database.h"
#include "core/services/day_summary_prefs.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/confirmation_dialog.h"

#include "support/await.h"
#include "support/outbox_backend.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace corvanta::test {
namespace {

// The sync id goes in twice, as the entry's own id and inside the payload; the owner is a separate
// argument, so the payload does not tell whose sale it is.
void queueSale(AppDatabase &database, const ManualClock &clock, const QString &syncId,
               const QString &owner)
{
    const JsonObject payload{{QStringLiteral("offlineSyncId"), syncId}};
    await(database.enqueue(clock.now(), QStringLiteral("/sync"), QStringLiteral("sale"), syncId,
                           payload, 10, QStringLiteral("s1"), owner));
}

// Waits until a dialog took the answer given with ConfirmationDialog::setNextAnswer.
bool questionAsked()
{
    return QTest::qWaitFor(
        [] {
            // Taking the answer removes it, so a poll that finds it unused has to put it back for
            // the dialog. Without an answer set beforehand the wait would succeed at once.
            const std::optional<bool> left = ConfirmationDialog::takeNextAnswer();
            if (left)
                ConfirmationDialog::setNextAnswer(*left);
            return !left;
        },
        5000);
}

// User "u-a" left a sale and a catalogue on the device; the program starts signed out.
class SecondUser : public StartupTest
{
protected:
    SecondUser()
        : outbox(backend)
    {
        {
            // The inner block destroys both objects before start(), so they no longer hold the
            // files when the program runs.
            Preferences preferences(preferencesPath());
            preferences.setString(QStringLiteral("outbox_owner_user_id"), QStringLiteral("u-a"));
            DaySummaryPrefs(preferences)
                .markSeen(QStringLiteral("2024-12-31"), QStringLiteral("s1"));
            AppDatabase database(databasePath(), clock);
            const JsonObject product{{QStringLiteral("id"), QStringLiteral("p1")}};
            await(database.saveProductCache(QStringLiteral("s1"), {product}, {}, {}));
            queueSale(database, clock, QStringLiteral("sync-a"), QStringLiteral("u-a"));
        }
        start();
    }

    // Every user of these tests is an owner.
    void signIn(const char *userId)
    {
        await(context().auth->setAuth(validToken(), user(QString::fromUtf8(userId)),
                                      {store(QStringLiteral("s1"))}));
    }

    OutboxBackend outbox;
};

TEST_F(SecondUser, EmptiesTheCachesBeforeSendingAndLeavesTheSaleToItsUser)
{
    AppContext &app = context();
    struct Step
    {
        QString key;
        std::optional<QString> sender;
    };
    QList<Step> steps;
    // The session's user is read inside the signal, at the moment of the change; read after the
    // sign-in, both steps would show u-b and the order would be lost.
    QObject::connect(app.preferences, &Preferences::changed, [&](const QString &key) {
        if (key == u"outbox_owner_user_id" || key.startsWith(u"day_summary_seen_date"))
            steps.append({key, app.syncEngine->sessionUser()});
    });
    // Asked whether to send the sale under their own account, the owner says no.
    ConfirmationDialog::setNextAnswer(false);
    signIn("u-b");

    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].key, QStringLiteral("outbox_owner_user_id"));
    EXPECT_EQ(steps[0].sender, std::nullopt) << "nothing goes out before the claim";
    EXPECT_TRUE(steps[1].key.startsWith(u"day_summary_seen_date"));
    EXPECT_EQ(steps[1].sender, QStringLiteral("u-b"));
    EXPECT_EQ(app.preferences->getString(QStringLiteral("outbox_owner_user_id")),
              QStringLiteral("u-b"));
    // u-b has the same store s1, so the catalogue is gone because the user changed, not the store.
    EXPECT_EQ(await(app.database->loadProductCache(QStringLiteral("s1"))), std::nullopt);
    ASSERT_TRUE(questionAsked());
    // With the drain finished, an empty list means the sale was held back, not that it had yet to
    // be sent.
    await(app.syncEngine->drain());
    EXPECT_TRUE(outbox.received().isEmpty());
    EXPECT_EQ(await(app.database->pendingCountOfOthers(QStringLiteral("u-b"))), 1);

    // Its user signs in again on this device: it goes, under that user's session.
    signIn("u-a");
    ASSERT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));
    EXPECT_EQ(outbox.applied(), QStringList{QStringLiteral("sync-a")});
}

TEST_F(SecondUser, AnOwnerWhoSaysYesSendsTheSaleUnderTheirAccount)
{
    ConfirmationDialog::setNextAnswer(true);
    signIn("u-b");
    ASSERT_TRUE(questionAsked());
    ASSERT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));
    EXPECT_EQ(context().syncEngine->sessionUser(), QStringLiteral("u-b"));
    EXPECT_EQ(await(context().database->pendingCountOfOthers(QStringLiteral("u-b"))), 0);
}

// A sale queued by a version that did not record users belongs to the saved session's user.
TEST_F(StartupTest, ASaleWithoutAUserGoesWithTheSavedSession)
{
    OutboxBackend outbox(backend);
    saveOwnerSession();
    {
        AppDatabase database(databasePath(), clock);
        queueSale(database, clock, QStringLiteral("sync-0"), QStringLiteral("u-1"));
    }
    const QString connection = QStringLiteral("legacy");
    {
        // queueSale takes an owner, so a connection of its own clears the column. The database
        // object has to go out of scope before removeDatabase, which must not be called while the
        // connection is in use.
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        file.setDatabaseName(databasePath());
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(
            QSqlQuery(file).exec(QStringLiteral("UPDATE sales_outbox SET owner_user_id = NULL")));
    }
    QSqlDatabase::removeDatabase(connection);
    start();
    ASSERT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));
    EXPECT_EQ(context().syncEngine->sessionUser(), QStringLiteral("u-1"));
}

} // namespace
} // namespace corvanta::test
