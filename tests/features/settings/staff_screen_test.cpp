#include "features/settings/screens/admin_list_page.h"
#include "features/settings/screens/settings_stores_screen.h"
#include "features/settings/screens/settings_users_screen.h"

#include "core/i18n/translator.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/icon_view.h"
#include "features/settings/providers/stores_provider.h"
#include "features/settings/settings_fixture.h"
#include "support/checked_picture.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class StaffScreenTest : public SettingsTest
{
protected:
    QWidget *part(const QObject &within, const QString &name)
    {
        QWidget *found = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (found = shownChild<QWidget>(within, name)) != nullptr; }, 3000);
        return found;
    }

    void click(QWidget *target)
    {
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(StaffScreenTest, InviteWithChosenRolesThenRemoveAMemberButNeverTheOwner)
{
    auto *screen = openPage<SettingsUsersScreen>(QStringLiteral("/settings/users"));
    ASSERT_TRUE(screen);
    QWidget *ownerCard = part(*screen, QStringLiteral("userCard_u-1"));
    QWidget *cashierCard = part(*screen, QStringLiteral("userCard_u-2"));
    ASSERT_TRUE(ownerCard && cashierCard);
    EXPECT_FALSE(ownerCard->findChild<QWidget *>(QStringLiteral("userDelete")));
    EXPECT_EQ(cashierCard->findChild<QLabel *>(QStringLiteral("userBranch"))->text(),
              QStringLiteral("STORE S1"));

    click(part(*screen, QStringLiteral("staffInvite")));
    QWidget *dialog = part(*root, QStringLiteral("inviteStaffDialog"));
    ASSERT_TRUE(dialog);
    // Two stores: none is chosen until the user picks one.
    click(part(*dialog, QStringLiteral("adminDialogSubmit")));
    EXPECT_EQ(shownChild<QLabel>(*dialog, QStringLiteral("adminProblem"))->text(),
              context().translator->tr(QStringLiteral("staff.allFieldsRequired")).toUpper());
    QTest::keyClicks(shownChild<QLineEdit>(*dialog, QStringLiteral("inviteEmailField")),
                     QStringLiteral("  new@shop.test "));
    shownChild<QComboBox>(*dialog, QStringLiteral("inviteStoreField"))->setCurrentIndex(2);
    click(part(*dialog, QStringLiteral("inviteRole_CASHIER")));
    click(part(*dialog, QStringLiteral("adminDialogSubmit")));
    EXPECT_EQ(shownChild<QLabel>(*dialog, QStringLiteral("adminProblem"))->text(),
              context().translator->tr(QStringLiteral("staff.selectRole")).toUpper());
    click(part(*dialog, QStringLiteral("inviteRole_ADMIN")));
    click(part(*dialog, QStringLiteral("inviteRole_STOCK_MANAGER")));
    click(part(*dialog, QStringLiteral("adminDialogSubmit")));
    ASSERT_TRUE(part(*screen, QStringLiteral("invitationCard_invite-1")));
    EXPECT_EQ(
        backend.requestsTo("POST", "/invitations").last().body,
        R"({"email":"new@shop.test","roles":["ADMIN","STOCK_MANAGER"],"assignedStoreId":"s2"})");

    ConfirmationDialog::setNextAnswer(true);
    // The page drew its cards anew after the invitation.
    cashierCard = part(*screen, QStringLiteral("userCard_u-2"));
    ASSERT_TRUE(cashierCard);
    click(cashierCard->findChild<QWidget *>(QStringLiteral("userDelete")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !shownChild<QWidget>(*screen, QStringLiteral("userCard_u-2")); }, 3000));
    EXPECT_EQ(backend.requestsTo("DELETE", "/users/u-2").size(), 1);
    EXPECT_TRUE(part(*screen, QStringLiteral("userCard_u-1")));
}

TEST_F(StaffScreenTest, TheInvitationDialogPutsRoleBesideStoreOnWideWindowsOnly)
{
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        if (!root)
            start();
        switchLanguage(QString::fromLatin1(language));
        // The page is made anew in the new language.
        app().router().go(QStringLiteral("/settings"));
        auto *screen =
            openPage<SettingsUsersScreen>(QStringLiteral("/settings/users"), width, height);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(part(*screen, QStringLiteral("userCard_u-1")));
        click(part(*screen, QStringLiteral("staffInvite")));
        QWidget *dialog = part(*root, QStringLiteral("inviteStaffDialog"));
        ASSERT_TRUE(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QWidget *role = part(*dialog, QStringLiteral("inviteRole_CASHIER"));
        const QWidget *store = part(*dialog, QStringLiteral("inviteStoreField"));
        const QRect roleAt(role->mapTo(dialog, QPoint()), role->size());
        const QRect storeAt(store->mapTo(dialog, QPoint()), store->size());
        if (width >= 768)
            EXPECT_EQ(roleAt.top(), storeAt.top()) << "side by side";
        else
            EXPECT_GT(storeAt.top(), roleAt.bottom()) << "one under the other";
        saveCheckedPicture(*root,
                           QStringLiteral("settings-invite-%1-%2.png").arg(width).arg(language));
        click(part(*dialog, QStringLiteral("adminDialogCancel")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shownChild<QWidget>(*root, QStringLiteral("inviteStaffDialog")); },
            3000));
    }
}

TEST_F(StaffScreenTest, APendingInvitationIsListedUnderAnAmberMailHeading)
{
    auto *screen = openPage<SettingsUsersScreen>(QStringLiteral("/settings/users"));
    ASSERT_TRUE(screen);
    click(part(*screen, QStringLiteral("staffInvite")));
    QWidget *dialog = part(*root, QStringLiteral("inviteStaffDialog"));
    ASSERT_TRUE(dialog);
    QTest::keyClicks(shownChild<QLineEdit>(*dialog, QStringLiteral("inviteEmailField")),
                     QStringLiteral("new@shop.test"));
    shownChild<QComboBox>(*dialog, QStringLiteral("inviteStoreField"))->setCurrentIndex(2);
    click(part(*dialog, QStringLiteral("inviteRole_STOCK_MANAGER")));
    click(part(*dialog, QStringLiteral("adminDialogSubmit")));
    ASSERT_TRUE(part(*screen, QStringLiteral("invitationCard_invite-1")));
    auto *icon = qobject_cast<IconView *>(part(*screen, QStringLiteral("invitationsHeadingIcon")));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->colour(), QColor(0xFFF59E0B));
    EXPECT_EQ(shownChild<QLabel>(*screen, QStringLiteral("invitationsHeading"))->text(),
              context().translator->tr(QStringLiteral("invite.pendingTitle")).toUpper());
}

TEST_F(StaffScreenTest, AStoreWhoseSavedAnswerCannotBeReadCountsAsSavedAndIsNotSentTwice)
{
    auto *screen = openPage<SettingsStoresScreen>(QStringLiteral("/settings/stores"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(part(*screen, QStringLiteral("storeCard_s1")));
    backend.on("POST", "/stores", fake::FakeResponse::json("{\"ok\":"));
    click(part(*screen, QStringLiteral("storesAdd")));
    QWidget *dialog = part(*root, QStringLiteral("storeFormDialog"));
    ASSERT_TRUE(dialog);
    QTest::keyClicks(shownChild<QLineEdit>(*dialog, QStringLiteral("storeNameField")),
                     QStringLiteral("  Riverside "));
    click(part(*dialog, QStringLiteral("adminDialogSubmit")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !shownChild<QWidget>(*root, QStringLiteral("storeFormDialog")); }, 3000));
    EXPECT_EQ(backend.requestsTo("POST", "/stores").size(), 1);
    EXPECT_EQ(backend.requestsTo("POST", "/stores").last().body, R"({"name":"Riverside"})");
    // The page read its stores again.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return backend.requestsTo("GET", "/stores").size() >= 2; }, 3000));
}

TEST_F(StaffScreenTest, AnAdminEditingAStoreNeverSendsTheQuickSaleFlag)
{
    auto *screen = openPage<SettingsStoresScreen>(QStringLiteral("/settings/stores"));
    ASSERT_TRUE(screen);
    UserInfo admin = *context().auth->user();
    admin.setRoles({Role::admin});
    context().auth->updateUser(admin);
    QWidget *card = part(*screen, QStringLiteral("storeCard_s2"));
    ASSERT_TRUE(card);
    click(card->findChild<QWidget *>(QStringLiteral("storeEdit")));
    QWidget *dialog = part(*root, QStringLiteral("storeFormDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->findChild<QWidget *>(QStringLiteral("storeQuickSaleOn")));
    click(part(*dialog, QStringLiteral("storeActiveOff")));
    click(part(*dialog, QStringLiteral("adminDialogSubmit")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return backend.requestsTo("PUT", "/stores/s2").size() == 1; }, 3000));
    EXPECT_EQ(backend.requestsTo("PUT", "/stores/s2").last().body,
              R"({"name":"Store s2","address":null,"phone":null,"isActive":false})");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !shownChild<QWidget>(*root, QStringLiteral("storeFormDialog")); }, 3000));
}

// A store's avatar shows the first character as a reader sees it, never half of one.
TEST_F(StaffScreenTest, AStoreAvatarShowsTheWholeFirstCharacter)
{
    const struct
    {
        const char *id;
        QString name;
        QString avatar;
    } cases[] = {
        {"s1", QStringLiteral("🏪 Corner shop"), QStringLiteral("🏪")},
        {"s2", QStringLiteral("𐐨ittle store"), QStringLiteral("𐐀")},
        {"s3", QStringLiteral("e\u0301picerie"), QStringLiteral("E\u0301")},
        {"s4", QStringLiteral("dhaka"), QStringLiteral("D")},
    };
    {
        QMutexLocker lock(&demo->mutex);
        QJsonArray stores;
        for (const auto &c : cases) {
            StoreInfo each = store(QString::fromLatin1(c.id));
            each.name = c.name;
            stores.append(qJson(each.toJson()));
        }
        demo->stores = stores;
        demo->shareStores();
    }
    auto *screen = openPage<SettingsStoresScreen>(QStringLiteral("/settings/stores"));
    ASSERT_TRUE(screen);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        QWidget *card = part(*screen, QStringLiteral("storeCard_") + QString::fromLatin1(c.id));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("storeAvatar"))->text(), c.avatar);
    }
}

TEST_F(StaffScreenTest, EmptyStoreAndStaffListsOfferTheirFirstEntry)
{
    backend.on("GET", "/stores", fake::FakeResponse::json("[]"));
    backend.on("GET", "/users", fake::FakeResponse::json(R"({"data":[]})"));
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        if (root)
            switchLanguage(QString::fromLatin1(language));
        auto *stores = openPage<SettingsStoresScreen>(QStringLiteral("/settings/stores"));
        ASSERT_TRUE(stores);
        QWidget *empty = part(*stores, QStringLiteral("adminEmptyState"));
        ASSERT_TRUE(empty);
        EXPECT_EQ(shownChild<QLabel>(*empty, QStringLiteral("adminEmptyDescription"))->text(),
                  context().translator->tr(QStringLiteral("store.noStoresDesc")));
        saveCheckedPicture(
            *root, QStringLiteral("stores-empty-%1.png").arg(QString::fromLatin1(language)));
        click(part(*empty, QStringLiteral("adminEmptyAction")));
        QWidget *form = part(*root, QStringLiteral("storeFormDialog"));
        ASSERT_TRUE(form) << "the action opens the form for a new store";
        click(part(*form, QStringLiteral("adminDialogCancel")));

        auto *staff = openPage<SettingsUsersScreen>(QStringLiteral("/settings/users"));
        ASSERT_TRUE(staff);
        empty = part(*staff, QStringLiteral("adminEmptyState"));
        ASSERT_TRUE(empty);
        EXPECT_EQ(shownChild<QLabel>(*empty, QStringLiteral("adminEmptyDescription"))->text(),
                  context().translator->tr(QStringLiteral("staff.noStaffDesc")));
        saveCheckedPicture(*root,
                           QStringLiteral("staff-empty-%1.png").arg(QString::fromLatin1(language)));
        click(part(*empty, QStringLiteral("adminEmptyAction")));
        QWidget *invite = part(*root, QStringLiteral("inviteStaffDialog"));
        ASSERT_TRUE(invite) << "the action opens the invitation";
        click(part(*invite, QStringLiteral("adminDialogCancel")));
    }
}

// The store form sets address and phone side by side on a wide window and one under the other on
// a phone; the cards mark each store's status with a dot at the avatar.
TEST_F(StaffScreenTest, StoreCardsAndFormAtDesktopAndPhoneWidths)
{
    for (const auto &[width, height, sideBySide] :
         {std::tuple{1280, 720, true}, std::tuple{400, 800, false}}) {
        SCOPED_TRACE(width);
        auto *screen =
            openPage<SettingsStoresScreen>(QStringLiteral("/settings/stores"), width, height);
        ASSERT_TRUE(screen);
        QWidget *card = part(*screen, QStringLiteral("storeCard_s1"));
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->findChild<QWidget *>(QStringLiteral("storeStatusDot")));
        EXPECT_TRUE(shownChild<QLabel>(*card, QStringLiteral("storeSince")));
        click(card->findChild<QWidget *>(QStringLiteral("storeEdit")));
        QWidget *dialog = part(*root, QStringLiteral("storeFormDialog"));
        ASSERT_TRUE(dialog);
        waitForSettledLayout(*root);
        const auto *address = shownChild<QLineEdit>(*dialog, QStringLiteral("storeAddressField"));
        const auto *phone = shownChild<QLineEdit>(*dialog, QStringLiteral("storePhoneField"));
        ASSERT_TRUE(address && phone);
        const QRect a(address->mapTo(dialog, QPoint()), address->size());
        const QRect p(phone->mapTo(dialog, QPoint()), phone->size());
        EXPECT_EQ(a.top() == p.top(), sideBySide);
        EXPECT_EQ(p.top() > a.bottom(), !sideBySide);
        saveCheckedPicture(*root, QStringLiteral("store-form-%1.png").arg(width));
        click(part(*dialog, QStringLiteral("adminDialogCancel")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shownChild<QWidget>(*root, QStringLiteral("storeFormDialog")); }, 3000));
        saveCheckedPicture(*root, QStringLiteral("stores-%1.png").arg(width));
    }
}

TEST_F(StaffScreenTest, TheHeaderOfTheStoresAndStaffPagesFollowsALanguageChangeInPlace)
{
    const struct
    {
        const char *location;
        const char *title;
        const char *action;
        const char *actionName;
        const char *dialog;
    } pages[] = {
        {"/settings/stores", "store.manage", "store.addNew", "storesAdd", "storeFormDialog"},
        {"/settings/users", "nav.users", "invite.inviteStaff", "staffInvite", "inviteStaffDialog"},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.location);
        ASSERT_TRUE(openPage<AdminListPage>(QString::fromLatin1(page.location)));
        if (context().translator->language() != u"en")
            switchLanguage(QStringLiteral("en"));
        ASSERT_TRUE(part(*root, QStringLiteral("pageTitle")));
        switchLanguage(QStringLiteral("es"));
        const Translator &t = *context().translator;
        const QString title = t.tr(QString::fromLatin1(page.title));
        ASSERT_NE(title, QString::fromLatin1(page.title));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto *shown = shownChild<QLabel>(*root, QStringLiteral("pageTitle"));
                return shown && shown->text() == title;
            },
            3000))
            << "the title is still in English";
        auto *action = shownChild<QPushButton>(*root, QString::fromLatin1(page.actionName));
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), t.tr(QString::fromLatin1(page.action)).toUpper());
        click(action);
        QWidget *dialog = part(*root, QString::fromLatin1(page.dialog));
        ASSERT_TRUE(dialog) << "the rewritten button still opens its dialog";
        click(part(*dialog, QStringLiteral("adminDialogCancel")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shownChild<QWidget>(*root, QString::fromLatin1(page.dialog)); }, 3000));
    }
}

// Measured on the window, which the sidebar shares with the page.
TEST_F(StaffScreenTest, StoresAndStaffTakeTheirCardColumnsFromTheWindowsWidth)
{
    for (const int width : {1000, 1024, 1273, 1280}) {
        const int columns = width >= 1280 ? 3 : width >= 1024 ? 2 : 1;
        for (const char *location : {"/settings/stores", "/settings/users"}) {
            SCOPED_TRACE(std::to_string(width) + location);
            auto *page = openPage<AdminListPage>(QString::fromLatin1(location), width, 800);
            ASSERT_TRUE(page);
            ASSERT_TRUE(part(*page, location == std::string("/settings/stores")
                                        ? QStringLiteral("storeCard_s1")
                                        : QStringLiteral("userCard_u-1")));
            auto *grid = page->findChild<QGridLayout *>();
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->columnCount(), columns);
            EXPECT_EQ(page->cardColumns(), columns);
        }
    }
}
