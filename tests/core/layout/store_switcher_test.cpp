/*
 * The tests sign in with a list of stores, put a StoreSwitcher in a window and check what choosing
 * a store does to the session, the response cache, the store counter and the closing callback.
 * show() must come first, because it creates both the session and the switcher. Choices go through
 * select() directly rather than through clicks in the menu, which also lets a test choose a store
 * that is already gone. Where a menu is read after a change, pending events are processed first.
 */
#include "core/layout/store_switcher.h"

#include "core/i18n/translator.h"
#include "core/providers/app_state_provider.h"
#include "support/checked_picture.h"
#include "support/session_fixture.h"

#include "support/test_output.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class StoreSwitcherTest : public SessionTest
{
protected:
    // The window gets its width before the switcher is built, so the switcher can take its narrow
    // or wide form from the start. The window owns the switcher, and the callback only counts its
    // calls.
    StoreSwitcher &show(const QList<StoreInfo> &stores, bool onDark = false, int width = 1280)
    {
        AuthProvider &session = signIn(user(QStringLiteral("u-1")), stores);
        window.resize(width, 600);
        switcher = new StoreSwitcher(
            {session, appState, api().cache(), translator}, onDark, [this] { ++switched; },
            &window);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return *switcher;
    }

    ApiClient &api() { return _run->client; }

    // Stores exactly one response, so a cache size of 1 means untouched and 0 means emptied.
    void fillCache()
    {
        ApiResponse answer;
        answer.statusCode = 200;
        answer.data = JsonValue(QStringLiteral("cached"));
        api().cache().putResponse(QStringLiteral("GET /products"), answer, QStringLiteral("s1"));
    }

    // The selected entry gets a star, as in "Store s1*", so one list comparison checks names,
    // order and mark. It needs a menu, which a switcher with a single store does not have.
    QStringList menuNames() const
    {
        QStringList names;
        for (const QAction *action : switcher->menu()->actions())
            names.append(action->text() + (action->property("selected").toBool() ? "*" : ""));
        return names;
    }

    QWidget window;
    Translator translator;
    // This cache is separate from the one that api() returns, so the sizes that the tests read are
    // not those of the provider's own cache. The window is its parent and must therefore be
    // declared earlier; it also keeps the cache alive until appState is gone.
    AppStateProvider appState{*new ApiCacheManager(clock, &window)};
    StoreSwitcher *switcher = nullptr;
    int switched = 0;
};

} // namespace

TEST_F(StoreSwitcherTest, FewerThanTwoStoresShowAStaticChip)
{
    show({store(QStringLiteral("s1"))});
    EXPECT_EQ(switcher->menu(), nullptr);
    EXPECT_EQ(switcher->findChild<QLabel *>(QStringLiteral("storeName"))->text(),
              QStringLiteral("Store s1"));
    // With nothing to choose from, there is neither a menu nor a button to open one, only the
    // name.
    EXPECT_EQ(switcher->findChild<QToolButton *>(QStringLiteral("storeTrigger")), nullptr);
}

TEST_F(StoreSwitcherTest, TheActiveStoreIsMarked)
{
    show({store(QStringLiteral("s1")), store(QStringLiteral("s2"))});
    EXPECT_EQ(menuNames(), (QStringList{"Store s1*", "Store s2"}));
    EXPECT_EQ(switcher->findChild<QLabel *>(QStringLiteral("storeName"))->text(),
              QStringLiteral("Store s1"));
    EXPECT_NE(switcher->findChild<QWidget *>(QStringLiteral("storeChevron")), nullptr);
    saveCheckedPicture(*switcher, QStringLiteral("store-switcher.png"));
}

TEST_F(StoreSwitcherTest, ChoosingTheStoreInUseOnlyCloses)
{
    show({store(QStringLiteral("s1")), store(QStringLiteral("s2"))});
    fillCache();
    // Created after show(), so the changes made by signing in are not counted.
    QSignalSpy sessionChanges(&auth(), &AuthProvider::changed);
    switcher->select(QStringLiteral("s1"));
    EXPECT_EQ(sessionChanges.count(), 0);
    EXPECT_EQ(api().cache().size(), 1);
    EXPECT_EQ(appState.storeGeneration(), 0);
    EXPECT_EQ(switched, 1) << "the drawer still closes";
}

TEST_F(StoreSwitcherTest, ChoosingAnotherStoreStoresItEmptiesTheCacheAndBumpsTheCounter)
{
    show({store(QStringLiteral("s1")), store(QStringLiteral("s2"))});
    fillCache();
    // Each entry pairs a signal with the cache size at that moment. The expected {session, 1} and
    // {counter, 0} mean that the session switches first, the cache is emptied next and the counter
    // is raised last, so whoever reloads on the counter finds no responses of the old store.
    QList<std::pair<QString, int>> order;
    QObject::connect(&auth(), &AuthProvider::changed, &window, [&] {
        order.append({QStringLiteral("session"), api().cache().size()});
    });
    QObject::connect(&appState, &AppStateProvider::changed, &window, [&] {
        order.append({QStringLiteral("counter"), api().cache().size()});
    });
    switcher->select(QStringLiteral("s2"));
    EXPECT_EQ(auth().activeStoreId(), QStringLiteral("s2"));
    // The choice has to reach the stored preferences as well as the running session.
    EXPECT_EQ(preferences().getString(QStringLiteral("active_store_id")), QStringLiteral("s2"));
    EXPECT_EQ(order, (QList<std::pair<QString, int>>{{QStringLiteral("session"), 1},
                                                     {QStringLiteral("counter"), 0}}));
    EXPECT_EQ(appState.storeGeneration(), 1);
    EXPECT_EQ(switched, 1);
    // Gives an update of the menu that was put off to the event loop its turn before the mark is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(menuNames(), (QStringList{"Store s1", "Store s2*"}));
}

// A store that the session lost while its menu was open switches nothing and throws nothing.
TEST_F(StoreSwitcherTest, AStoreRemovedBetweenListingAndChoosingIsNotSwitchedTo)
{
    show({store(QStringLiteral("s1")), store(QStringLiteral("s2")), store(QStringLiteral("s3"))});
    QString listed;
    // Each pass overwrites the id, which leaves that of the last entry, s3. It is kept as a string
    // and so stays usable when the menu changes.
    for (QAction *action : switcher->menu()->actions())
        listed = action->data().toString();
    ASSERT_EQ(listed, QStringLiteral("s3"));
    // From here on the backend lists only s1 and s2, so the refresh below drops s3 from the
    // session while s1 stays active.
    backend.on("GET", "/stores",
               fake::FakeResponse::json(
                   storesJson({store(QStringLiteral("s1")), store(QStringLiteral("s2"))})));
    await(auth().refreshStores());
    ASSERT_EQ(auth().stores().size(), 2);
    // What the menu offered a moment ago reaches the switcher after the store has gone.
    EXPECT_NO_THROW(switcher->select(listed));
    EXPECT_EQ(auth().activeStoreId(), QStringLiteral("s1"));
    EXPECT_EQ(appState.storeGeneration(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(menuNames(), (QStringList{"Store s1*", "Store s2"}));
}

TEST_F(StoreSwitcherTest, OtherSessionChangesLeaveTheSwitcherAsItIs)
{
    show({store(QStringLiteral("s1")), store(QStringLiteral("s2"))});
    // A QPointer turns null when its object is destroyed, so the checks at the end show that the
    // same menu and label survived. Rebuilding them on any session change would pull an open menu
    // away from the user.
    const QPointer<QMenu> menu = switcher->menu();
    const QPointer<QLabel> name = switcher->findChild<QLabel *>(QStringLiteral("storeName"));
    // A changed copy of the current user: only the name differs, while the stores and the active
    // one stay the same.
    UserInfo renamed = *auth().user();
    renamed.name = QStringLiteral("Nadia Karim");
    auth().updateUser(renamed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu);
    EXPECT_TRUE(name);
}

TEST_F(StoreSwitcherTest, NarrowAndDarkTriggers)
{
    show({store(QStringLiteral("s1")), store(QStringLiteral("s2"))}, false, 500);
    // At a window width of 500 the light trigger drops its chevron and stays within 120 pixels.
    EXPECT_EQ(switcher->findChild<QWidget *>(QStringLiteral("storeChevron")), nullptr);
    EXPECT_LE(switcher->findChild<QToolButton *>(QStringLiteral("storeTrigger"))->width(), 120);

    // Built in the same 500 pixel window, so only the dark flag can account for the chevron. The
    // callback may be null here, as no store is chosen.
    auto *dark =
        new StoreSwitcher({auth(), appState, api().cache(), translator}, true, nullptr, &window);
    // Qt does not show a child added to a window that is already visible until it is asked to.
    dark->show();
    EXPECT_NE(dark->findChild<QWidget *>(QStringLiteral("storeChevron")), nullptr)
        << "the drawer's switcher always has its chevron";
}
