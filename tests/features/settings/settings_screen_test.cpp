/*
 * Checks what the settings pages show: which tabs a role gets, which navigation a width gets, how
 * names shrink to initials, and how the pages follow a change of language. Most tests open a page
 * through the router, while the width test builds a screen by itself. The pages load and redraw
 * through the event loop, so the tests wait or settle before they look. One test walks through the
 * pages in three languages and two window sizes to save checked pictures.
 */
#include "features/settings/screens/settings_screen.h"
#include "features/settings/screens/settings_section_screen.h"
#include "features/settings/screens/settings_sections.h"
#include "features/settings/screens/settings_stores_screen.h"
#include "features/settings/screens/settings_users_screen.h"

#include "core/i18n/translator.h"
#include "core/widgets/first_grapheme.h"
#include "features/settings/settings_fixture.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class SettingsScreenTest : public SettingsTest
{
protected:
    // Gives the ids of the visible tabs in the order the widget tree yields them. The prefix is 12
    // characters long, so settingsTab_rules becomes rules. Tabs hidden from a role are left out,
    // and so are those of a screen that is not on show.
    QStringList tabs(const QWidget &screen) const
    {
        QStringList ids;
        for (const QWidget *tab : screen.findChildren<QWidget *>())
            if (tab->objectName().startsWith(u"settingsTab_") && tab->isVisible())
                ids.append(tab->objectName().mid(12));
        return ids;
    }

    void becomeAdmin()
    {
        // Works on a copy of the signed-in user with only the roles replaced, so the account stays
        // the same and just its rights change.
        UserInfo admin = *context().auth->user();
        admin.setRoles({Role::admin});
        context().auth->updateUser(admin);
        // The pages follow through the event queue.
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

TEST_F(SettingsScreenTest, OwnersSeeTheRulesAndTheSecurityCardAdminsDoNot)
{
    SettingsScreen *screen = openPage<SettingsScreen>(QStringLiteral("/settings"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(tabs(*screen), QStringList({"workspace", "preferences", "rules", "account"}));
    screen->selectSection(QStringLiteral("account"));
    EXPECT_TRUE(shownChild<QWidget>(*screen, QStringLiteral("securityCard")));

    // Puts the screen on the very tab that is about to disappear, which forces it to choose
    // another when the role changes.
    screen->selectSection(QStringLiteral("rules"));
    becomeAdmin();
    // The rules are the owner's: the admin lands on the first tab they may see.
    EXPECT_EQ(tabs(*screen), QStringList({"workspace", "preferences", "account"}));
    EXPECT_EQ(screen->currentSection(), QStringLiteral("workspace"));
    screen->selectSection(QStringLiteral("account"));
    EXPECT_FALSE(shownChild<QWidget>(*screen, QStringLiteral("securityCard")));
}

TEST_F(SettingsScreenTest, TheWidthChoosesRailGridOrPhoneList)
{
    start();
    // Built outside the main window, with callbacks that do nothing, so that the screen's own
    // width can be set exactly.
    SettingsScreen screen(context(), {[](QWidget *) {}, [](QWidget *) {}, [](const QString &) {}});
    screen.show();
    // The widths sit on both sides of each switch: 1024 still has the rail and 1023 the grid, 768
    // still has the grid and 767 the rows. The identity chip outlasts the grid and is gone by 639.
    const struct
    {
        int width;
        const char *navigation;
        bool chip;
    } cases[] = {{1024, "settingsRail", true},
                 {1023, "settingsGrid", true},
                 {768, "settingsGrid", true},
                 {767, "settingsRow_preferences", true},
                 {639, "settingsRow_preferences", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        screen.resize(c.width, 800);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.width() == c.width; }, 3000));
        // A new width may replace the navigation, so the widgets are looked for only after the
        // layout has come to rest.
        waitForSettledLayout(screen);
        EXPECT_TRUE(shownChild<QWidget>(screen, QString::fromLatin1(c.navigation)));
        EXPECT_EQ(shownChild<QWidget>(screen, QStringLiteral("settingsIdentityChip")) != nullptr,
                  c.chip);
    }
}

TEST_F(SettingsScreenTest, InitialsTakeTheFirstTwoWords)
{
    // Extra spaces and a third word are ignored, and a blank name gives a question mark. A
    // character counts as one even if it takes several code units, and an accent stays with its
    // letter. The last literal is split in two because a hex escape would otherwise swallow the C
    // as another digit.
    const struct
    {
        const char *name;
        const char *initials;
    } cases[] = {{"  nadia   karim  rahman ", "NK"},
                 {"", "?"},
                 {"   ", "?"},
                 {"Rina", "R"},
                 {"\xF0\x9F\x8F\xAA Corner shop", "\xF0\x9F\x8F\xAA"
                                                  "C"},
                 {"e\xCC\x81lise", "E\xCC\x81"}};
    for (const auto &c : cases)
        EXPECT_EQ(settingsInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;
}

// A name is shown by its first character as a reader sees it, never half of one.
TEST(AvatarLetterTest, TakesTheWholeFirstCharacter)
{
    // Here one character is taken, not one per word. The fifth case needs two UTF-16 units for its
    // first letter, so both cutting it and upper-casing it must treat the pair as a whole.
    const struct
    {
        const char *name;
        const char *letter;
    } cases[] = {{" daily", "D"},
                 {"", "?"},
                 {"  ", "?"},
                 {"\xF0\x9F\x8F\xAA shop", "\xF0\x9F\x8F\xAA"},
                 {"\xF0\x90\x90\xA8ittle", "\xF0\x90\x90\x80"},
                 {"e\xCC\x81lise", "E\xCC\x81"}};
    for (const auto &c : cases)
        EXPECT_EQ(avatarLetter(QString::fromUtf8(c.name)), QString::fromUtf8(c.letter)) << c.name;
}

TEST_F(SettingsScreenTest, AnUnknownSectionShowsTheSettingsTitleAndGoesBack)
{
    auto *page = openPage<SettingsSectionScreen>(QStringLiteral("/settings/section/nope"));
    ASSERT_TRUE(page);
    EXPECT_EQ(shownChild<QLabel>(*page, QStringLiteral("pageTitle"))->text(),
              context().translator->tr(QStringLiteral("settings.title")));
    // An unknown id builds no body at all, only the title and the way back.
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("settingsSectionBody")));
    // The page was opened directly by its location, yet going back still leads to the settings.
    QTest::mouseClick(shownChild<QWidget>(*page, QStringLiteral("pageBack")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return location() == u"/settings"; }, 3000));
}

TEST_F(SettingsScreenTest, PicturesOfEverySectionInEnglishAndArabic)
{
    const QStringList sections{QStringLiteral("workspace"), QStringLiteral("preferences"),
                               QStringLiteral("rules"), QStringLiteral("account")};
    const QStringList pages{QStringLiteral("preferences"),    QStringLiteral("shop-clock"),
                            QStringLiteral("discount-limit"), QStringLiteral("tax"),
                            QStringLiteral("devices"),        QStringLiteral("profile")};
    start();
    for (const QString &language :
         {QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("bn")}) {
        context().translator->setLanguage(language);
        for (const auto &[width, height] : {std::pair{1280, 720}, std::pair{400, 800}}) {
            const QString size = QString::number(width);
            auto *screen = openPage<SettingsScreen>(QStringLiteral("/settings"), width, height);
            ASSERT_TRUE(screen);
            for (const QString &section : sections) {
                // Below this width there are no tabs and a single list stands for all the
                // sections, so one picture is enough. English gives settings-en-rules-1280.png on
                // the wide window and settings-en-list-400.png on the narrow one.
                if (width < SettingsScreen::kTabsFrom && section != sections.first())
                    break;
                screen->selectSection(section);
                // Requests still under way could change the page between two runs, so each picture
                // waits for them.
                settle();
                const QString name =
                    width < SettingsScreen::kTabsFrom ? QStringLiteral("list") : section;
                saveCheckedPicture(
                    *root, QStringLiteral("settings-%1-%2-%3.png").arg(language, name, size));
            }
            for (const QString &id : pages) {
                ASSERT_TRUE(openPage<SettingsSectionScreen>(
                    QStringLiteral("/settings/section/") + id, width, height));
                settle();
                saveCheckedPicture(
                    *root, QStringLiteral("settings-section-%1-%2-%3.png").arg(language, id, size));
            }
            ASSERT_TRUE(
                openPage<SettingsStoresScreen>(QStringLiteral("/settings/stores"), width, height));
            settle();
            saveCheckedPicture(*root,
                               QStringLiteral("settings-stores-%1-%2.png").arg(language, size));
            ASSERT_TRUE(
                openPage<SettingsUsersScreen>(QStringLiteral("/settings/users"), width, height));
            settle();
            saveCheckedPicture(*root,
                               QStringLiteral("settings-users-%1-%2.png").arg(language, size));
        }
    }
}

TEST_F(SettingsScreenTest, TheSoundCardIsOneRowOfTwoMarkedChoicesUnderAnUpperCasedTitle)
{
    start();
    auto *screen = openPage<SettingsSectionScreen>(QStringLiteral("/settings/section/preferences"));
    ASSERT_TRUE(screen);
    settle();
    const QList<QLabel *> titles =
        screen->findChildren<QLabel *>(QStringLiteral("settingsCardTitle"));
    ASSERT_FALSE(titles.isEmpty());
    // Comparing each title with its own upper-case form works without knowing the texts.
    for (const QLabel *title : titles)
        EXPECT_EQ(title->text(), title->text().toUpper());
    auto *on = screen->findChild<QPushButton *>(QStringLiteral("soundOn"));
    auto *off = screen->findChild<QPushButton *>(QStringLiteral("soundOff"));
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->text(), QStringLiteral("ON"));
    EXPECT_EQ(off->text(), QStringLiteral("OFF"));
    EXPECT_FALSE(on->icon().isNull());
    EXPECT_FALSE(off->icon().isNull());
    // The centres are compared in screen coordinates, which do not depend on the parent, and one
    // pixel is allowed for rounding.
    EXPECT_NEAR(on->mapToGlobal(on->rect().center()).y(),
                off->mapToGlobal(off->rect().center()).y(), 1)
        << "one row";
    EXPECT_EQ(on->width(), off->width());
    // The chosen one wears its colour: on in blue, off in red.
    EXPECT_TRUE(on->isChecked());
    // The colour's name is written without its alpha part, as #2563eb, and that is the text looked
    // for in the style.
    EXPECT_TRUE(on->styleSheet().contains(QColor(0xFF2563EB).name()));
    QTest::mouseClick(off, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up anew at each poll, so the check also holds if the press makes the card
            // build its buttons again.
            auto *now = screen->findChild<QPushButton *>(QStringLiteral("soundOff"));
            return now && now->isChecked() && now->styleSheet().contains(QColor(0xFFEF4444).name());
        },
        3000));
}

// A language chosen on the preferences page rewrites the page at once; the closing time shows
// as stored.
TEST_F(SettingsScreenTest, ALanguageChosenHereRewritesThePage)
{
    start();
    auto *screen = openPage<SettingsSectionScreen>(QStringLiteral("/settings/section/preferences"));
    ASSERT_TRUE(screen);
    // Used once per language. Its assertions leave only the lambda, so after a failure the test
    // itself goes on.
    const auto showClosingTime = [&](const QString &picture) {
        settle();
        auto *field = screen->findChild<QWidget *>(QStringLiteral("daySummaryClosingTime"));
        ASSERT_TRUE(field);
        // The field may lie below the visible part of the page, and the picture is meant to show
        // it.
        screen->findChild<QScrollArea *>()->ensureWidgetVisible(field);
        saveCheckedPicture(*root, picture);
        auto *time = qobject_cast<QPushButton *>(field);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->text(), QStringLiteral("21:00"));
    };
    showClosingTime(QStringLiteral("settings-closing-time-en-1280.png"));
    const Translator &translator = *context().translator;
    context().translator->setLanguage(QStringLiteral("ar"));
    // Translated after the switch, so this is the Arabic title. Waiting for it proves that the
    // open page was rewritten, without going there again.
    const QString title = translator.tr(QStringLiteral("settings.appPreferences"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto *shown = screen->findChild<QLabel *>(QStringLiteral("pageTitle"));
            return shown && shown->text() == title;
        },
        3000));
    showClosingTime(QStringLiteral("settings-closing-time-ar-1280.png"));
    // Puts English back once the Arabic page has been checked.
    context().translator->setLanguage(QStringLiteral("en"));
}
