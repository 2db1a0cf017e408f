/*
 * Drives the store announcement through a fixture that keeps the session as a plain member, which
 * the splash reads back through a callback. A test edits that session, calls sessionChanged() by
 * way of switchTo(), then finds the overlay and its labels by object name. The page under the
 * splash is a button that counts its clicks, so a test can tell whether a click got through. Time
 * runs for real, with waits built from kShowMs and kFadeMs.
 */
#include "core/screens/shop_splash.h"

#include "core/i18n/translator.h"

#include "support/app_theme_setup.h"
#include "support/checked_picture.h"
#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

StoreInfo store(const QString &id, const QString &name, std::optional<QString> address = {})
{
    StoreInfo info;
    info.id = id;
    info.name = name;
    info.address = std::move(address);
    return info;
}

UserInfo user(std::optional<QString> organizationName = QStringLiteral("Rahman Traders"))
{
    UserInfo info;
    info.id = QStringLiteral("u1");
    info.organizationName = std::move(organizationName);
    return info;
}

class ShopSplashTest : public ::testing::Test
{
protected:
    // The callback captures this and reads session at the moment it is called, so session must
    // outlive splash. It does, because splash is declared last and is therefore destroyed first.
    ShopSplashTest()
        : page(new QPushButton(QStringLiteral("Page")))
        , splash(
              translator, [this] { return session; }, page)
    {
        test::installAppTheme();
        QObject::connect(page, &QPushButton::clicked, [this] { ++pageClicks; });
        splash.resize(800, 600);
        splash.show();
    }

    // Edits to session.user or session.stores have to be made before this call, since
    // sessionChanged() is what tells the splash about them.
    void switchTo(const std::optional<QString> &storeId)
    {
        session.activeStoreId = storeId;
        splash.sessionChanged();
    }

    QWidget *overlay() { return splash.findChild<QWidget *>(QStringLiteral("shopSplashOverlay")); }
    // The label must exist: findChild() gives null for an unknown name and the result is
    // dereferenced at once.
    QString label(const char *name)
    {
        return splash.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    // qWaitFor() runs the event loop while it polls, so the splash's timers can fire. It returns
    // as soon as the overlay is hidden; the extra second is only slack for a slow machine.
    bool overlayGone()
    {
        return QTest::qWaitFor([this] { return !overlay()->isVisible(); },
                               ShopSplash::kShowMs + ShopSplash::kFadeMs + 1000);
    }

    Translator translator;
    // Starts with no active store but with two listed ones, so that the first switchTo() is a
    // change worth announcing.
    ShopSplash::Session session{std::nullopt,
                                user(),
                                {store(QStringLiteral("s1"), QStringLiteral("Gulshan")),
                                 store(QStringLiteral("s2"), QStringLiteral("Banani"))}};
    QPushButton *page;
    int pageClicks = 0;
    ShopSplash splash;
};

TEST_F(ShopSplashTest, AnnouncesEveryChangeOfStoreOnlyToUsersWithSeveralStores)
{
    EXPECT_FALSE(overlay()->isVisible()); // the store in use at start is not announced

    switchTo(QStringLiteral("s1")); // the first store after signing in
    ASSERT_TRUE(splash.shop());
    EXPECT_TRUE(overlay()->isVisible());
    // Geometry is relative to the parent, so equality with rect() means that the overlay covers
    // the whole splash.
    EXPECT_EQ(overlay()->geometry(), splash.rect());
    EXPECT_EQ(label("shopSplashCaption"), "You are now at");
    EXPECT_EQ(label("shopSplashName"), "Gulshan");
    EXPECT_EQ(overlay()->accessibleName(), "You are now at Gulshan");
    test::saveCheckedPicture(splash, QStringLiteral("shop_splash_en.png"));

    switchTo(QStringLiteral("s1")); // no change, nothing happens
    EXPECT_EQ(splash.shop()->name, "Gulshan");
    EXPECT_TRUE(overlayGone());

    // The last two cases copy the two-store list here, before the loop overwrites session.stores
    // with the single store of the first case. That first case switches to s2 because s1 is still
    // active from above and would be no change.
    const struct
    {
        const char *what;
        QList<StoreInfo> stores;
        bool signedIn;
        const char *activeStore;
    } silent[] = {
        {"one store", {store(QStringLiteral("s1"), QStringLiteral("Gulshan"))}, true, "s2"},
        {"store not listed", session.stores, true, "s9"},
        {"signed out", session.stores, false, "s1"},
    };
    for (const auto &c : silent) {
        SCOPED_TRACE(c.what);
        session.stores = c.stores;
        // The signed-out case keeps both stores and the listed s1, which leaves the absent user as
        // the only reason for silence.
        session.user = c.signedIn ? std::optional(user()) : std::nullopt;
        switchTo(QString::fromLatin1(c.activeStore));
        EXPECT_FALSE(splash.shop());
        EXPECT_FALSE(overlay()->isVisible());
        // Going back to no store makes the next case's store a change again.
        switchTo(std::nullopt);
    }
}

TEST_F(ShopSplashTest, SecondSwitchWhileShownRestartsTheTimeWithTheNewStore)
{
    switchTo(QStringLiteral("s1"));
    // The time shown is what the test is about, and the splash's timers read no clock.
    QTest::qWait(ShopSplash::kShowMs * 2 / 3);
    switchTo(QStringLiteral("s2"));
    // The two waits add up to four thirds of kShowMs since the first switch but only two thirds
    // since the second. A timer left running from the first switch would have started the
    // dismissal by now.
    QTest::qWait(ShopSplash::kShowMs * 2 / 3); // past the first switch's time
    EXPECT_TRUE(overlay()->isVisible());
    // Visibility alone would not prove the restart, because a fading overlay is still visible.
    EXPECT_FALSE(splash.isDismissing());
    EXPECT_EQ(label("shopSplashName"), "Banani");
    EXPECT_TRUE(overlayGone());
}

TEST_F(ShopSplashTest, ClickDismissesAndTheFadingOverlayStillTakesClicks)
{
    switchTo(QStringLiteral("s2"));
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_TRUE(splash.isDismissing());
    EXPECT_TRUE(overlay()->isVisible());

    // This click lands during the fade. It must neither undo the dismissal nor reach the button
    // underneath.
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_TRUE(splash.isDismissing());
    EXPECT_EQ(pageClicks, 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !overlay()->isVisible(); }, 5000));
    EXPECT_FALSE(splash.shop());

    // Shows that the page takes clicks again once the overlay is gone, and that the counter works,
    // which gives the zero above its meaning.
    QTest::mouseClick(page, Qt::LeftButton);
    EXPECT_EQ(pageClicks, 1);
}

TEST_F(ShopSplashTest, SigningOutRemovesTheOverlayAtOnce)
{
    switchTo(QStringLiteral("s1"));
    session.user.reset();
    switchTo(std::nullopt);
    // No event loop runs between the switch and this check, so the overlay has to be hidden inside
    // sessionChanged() itself, without a fade.
    EXPECT_FALSE(overlay()->isVisible());
}

TEST_F(ShopSplashTest, DetailLineJoinsTheOrganisationAndAddressThatAreNotBlank)
{
    const struct
    {
        std::optional<QString> organization;
        std::optional<QString> address;
        const char *line; // nullptr: no line
    } cases[] = {
        {QStringLiteral("Rahman Traders"), QStringLiteral("Road 11, Dhaka"),
         "Rahman Traders · Road 11, Dhaka"},
        {std::nullopt, QStringLiteral("Road 11, Dhaka"), "Road 11, Dhaka"},
        {QStringLiteral("Rahman Traders"), QStringLiteral("  "), "Rahman Traders"},
        {QStringLiteral(" "), std::nullopt, nullptr},
    };
    int round = 0;
    for (const auto &c : cases) {
        // The trace is taken before the increment: trace 0 belongs to store s1, trace 3 to s4.
        SCOPED_TRACE(round);
        session.user = user(c.organization);
        // A fresh id each round makes each switch a change, and the second store in the list keeps
        // the user one with several stores.
        const QString id = QStringLiteral("s%1").arg(++round);
        session.stores = {store(id, QStringLiteral("Gulshan"), c.address),
                          store(QStringLiteral("other"), QStringLiteral("Other"))};
        switchTo(id);
        auto *details = splash.findChild<QLabel *>(QStringLiteral("shopSplashDetails"));
        // isVisible() is true only if the parents are visible too, so this relies on the overlay
        // being up.
        EXPECT_EQ(details->isVisible(), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(details->text(), QString::fromUtf8(c.line));
        }
    }
}

} // namespace

// The store's name is announced in the heading face at 800, a Bengali name too.
TEST_F(ShopSplashTest, AnnouncesTheStoreInTheHeadingFaceInBengali)
{
    translator.setLanguage(QStringLiteral("bn"));
    session.stores = {store(QStringLiteral("s1"), QStringLiteral("গুলশান শাখা")),
                      store(QStringLiteral("s2"), QStringLiteral("Banani"))};
    switchTo(QStringLiteral("s1"));
    ASSERT_TRUE(splash.shop());
    const auto *name = splash.findChild<QLabel *>(QStringLiteral("shopSplashName"));
    // QFontInfo describes the font that was really matched, while QFont would only repeat what was
    // asked for. A missing heading face therefore shows up here.
    EXPECT_EQ(QFontInfo(name->font()).family(), "Poppins");
    EXPECT_EQ(QFontInfo(name->font()).weight(), 800);
    test::saveCheckedPicture(
        splash, QStringLiteral("shop_splash_bn.png"),
        {QStringLiteral("গুলশান শাখা"), QStringLiteral("Rahman Traders"), QStringLiteral("Page")});
}
