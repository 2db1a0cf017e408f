/*
 * Tests the profile page and its two forms, for the profile and for the e-mail address, with the
 * network replaced by canned backend answers. The fixture's `open` starts the app with a signed-in
 * user once and builds a page whose dialog callbacks only count their calls. Tests then click or
 * change the session through `context().auth` and look widgets up by object name to see what the
 * page shows. The forms are built directly on the same context, so a saved name or address is
 * checked both in the request that was sent and in the shared session. Answers have to be
 * registered before the form call that needs them.
 */
#include "features/profile/screens/profile_screen.h"

#include "core/i18n/translator.h"
#include "core/widgets/modal_sheet.h"
#include "features/profile/providers/profile_provider.h"
#include "features/profile/widgets/change_email_dialog.h"
#include "features/profile/widgets/edit_profile_dialog.h"
#include "support/checked_picture.h"
#include "support/startup_fixture.h"

#include "support/test_output.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class ProfileScreenTest : public StartupTest
{
protected:
    // The roles take effect only when the app is started here. With `root` already set they are
    // ignored and the new page shows the session as it stands, so a test that wants another user
    // has to reset `root` first.
    ProfileScreen &open(const QList<Role> &roles, int width = 1000)
    {
        if (!root) {
            UserInfo who = user(QStringLiteral("u-1"));
            who.setRoles(roles);
            saveSession(who, {store(QStringLiteral("s1"))});
            start();
        }
        // The callbacks stand in for the real dialogs, so a click on an edit button raises a
        // counter and no modal window blocks the test.
        screen = std::make_unique<ProfileScreen>(
            context(), ProfileScreen::Dialogs{[this](QWidget *) { ++edits; },
                                              [this](QWidget *) { ++emailChanges; }});
        screen->resize(width, 900);
        screen->show();
        QCoreApplication::processEvents();
        return *screen;
    }

    // The page leaves the button out altogether when it is not offered, so its presence is tested
    // and not its visibility.
    bool hasEmailEdit() const
    {
        return screen->findChild<QWidget *>(QStringLiteral("emailEdit")) != nullptr;
    }

    std::unique_ptr<ProfileScreen> screen;
    int edits = 0;
    int emailChanges = 0;
};

} // namespace

// Holding the owner role hides the button even beside another role, as the last case shows. Each
// round needs a fresh app, because `open` applies roles only at a start.
TEST_F(ProfileScreenTest, OnlyUsersWhoAreNotOwnersChangeTheirEmailHere)
{
    const struct
    {
        const char *name;
        QList<Role> roles;
        bool emailEdit;
    } cases[] = {
        {"owner", {Role::owner}, false},
        {"admin", {Role::admin}, true},
        {"cashier", {Role::cashier}, true},
        {"stock manager", {Role::stockManager}, true},
        {"owner and cashier", {Role::owner, Role::cashier}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The page goes before the app, since it was built on that app's context.
        screen.reset();
        root.reset();
        open(c.roles);
        EXPECT_EQ(hasEmailEdit(), c.emailEdit);
    }
    // Uses the page left by the last round. The counter was not reset in the loop, so 1 also shows
    // that no round opened the dialog by itself.
    QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("profileEdit")), Qt::LeftButton);
    EXPECT_EQ(edits, 1);
}

TEST_F(ProfileScreenTest, CardsStandSideBySideFromTheWideWidth)
{
    open({Role::cashier}, 768);
    // Maps to the screen's coordinates so that cards with different parents can be compared: equal
    // tops mean side by side, a smaller top means higher up.
    auto top = [this](const char *name) {
        const QWidget *card = screen->findChild<QWidget *>(QString::fromLatin1(name));
        return card->mapTo(screen.get(), QPoint(0, 0)).y();
    };
    EXPECT_EQ(top("profileCard"), top("languageCard"));
    saveCheckedPicture(*screen, QStringLiteral("profile-768.png"));
    // One pixel below the limit: at 768 the cards share a row, at 767 the language card drops
    // under the profile card. The same page is resized, so the switch must happen live.
    screen->resize(767, 900);
    QCoreApplication::processEvents();
    EXPECT_LT(top("profileCard"), top("languageCard"));
}

TEST_F(ProfileScreenTest, SoundsTurnedOffStayOffOnTheNextVisit)
{
    open({Role::cashier});
    EXPECT_TRUE(screen->provider().soundEnabled());
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("soundOff")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->provider().soundEnabled());
    // Builds a second page on the app that is still running. Its choice can only come from
    // something that outlives the first page.
    open({Role::cashier});
    // Polls for up to a second, as the new page need not show the stored choice at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            const auto *off = screen->findChild<QPushButton *>(QStringLiteral("soundOff"));
            return off && off->isChecked();
        },
        1000));
}

TEST_F(ProfileScreenTest, AChangeUpdatesThePageInPlaceKeepingFocusAndScroll)
{
    open({Role::cashier}, 500);
    screen->resize(500, 300); // short enough to scroll
    // A widget reports focus only while its window is active, so the checks on `hasFocus` below
    // need this.
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // Guarded: a widget built anew would leave these empty.
    const QPointer<QLabel> name = screen->findChild<QLabel *>(QStringLiteral("profileName"));
    const QPointer<QPushButton> off = screen->findChild<QPushButton *>(QStringLiteral("soundOff"));
    const QPointer<QScrollBar> scroll = screen->findChild<QScrollArea *>()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    // Halfway down, so a jump to the top or to the bottom would both show as a changed value.
    scroll->setValue(scroll->maximum() / 2);
    const int scrolled = scroll->value();
    off->setFocus();
    ASSERT_TRUE(off->hasFocus());

    // The session changes: the name is new, the widgets are the same.
    UserInfo renamed = *context().auth->user();
    renamed.name = QStringLiteral("Nadia Karim");
    context().auth->updateUser(renamed);
    QCoreApplication::processEvents();
    // A cleared pointer would mean the label was destroyed, so this is checked before it is used.
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Nadia Karim"));
    // The provider changes: the choice moves, the buttons stay.
    QTest::mouseClick(off, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->provider().soundEnabled());
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->isChecked());
    // The checked state and the `selected` property are set separately on a button, so both are
    // checked.
    EXPECT_TRUE(off->property("selected").toBool());
    EXPECT_FALSE(screen->findChild<QPushButton *>(QStringLiteral("soundOn"))->isChecked());
    EXPECT_TRUE(off->hasFocus());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->value(), scrolled);

    // A second click on the chosen sound keeps it chosen.
    QTest::mouseClick(off, Qt::LeftButton);
    // A checkable button standing alone would switch off on a second click; here the choice has to
    // stay on, and the sound setting with it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(off->isChecked());
    EXPECT_FALSE(screen->provider().soundEnabled());

    // Becoming an owner takes the e-mail edit button away: that page is built anew.
    renamed.setRoles({Role::owner});
    context().auth->updateUser(renamed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(hasEmailEdit());
    // The reverse of the checks above: the guarded pointer is now empty because the old label was
    // destroyed, so the name is read from a newly found one.
    EXPECT_FALSE(name);
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("profileName"))->text(),
              QStringLiteral("Nadia Karim"));
}

TEST_F(ProfileScreenTest, AnotherLanguageRedrawsThePageWithOnlyThatChoiceMarked)
{
    open({Role::cashier});
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("language_es")),
                      Qt::LeftButton);
    EXPECT_EQ(context().translator->language(), QStringLiteral("es"));
    // What the program tells every widget once the language has changed.
    QEvent change(QEvent::LanguageChange);
    // Sent to the page alone and handled before the call returns; the events processed next cover
    // whatever the page has put off.
    QCoreApplication::sendEvent(screen.get(), &change);
    QCoreApplication::processEvents();
    QStringList marked;
    // Gathers every marked language button and compares the whole list, so a second language left
    // marked fails the test as surely as a missing one.
    for (const QPushButton *choice : screen->findChildren<QPushButton *>())
        if (choice->objectName().startsWith(u"language_") && choice->isChecked() &&
            choice->property("selected").toBool())
            marked.append(choice->objectName());
    EXPECT_EQ(marked, QStringList{QStringLiteral("language_es")});
}

TEST_F(ProfileScreenTest, WithoutAUserTheRowsShowPlaceholders)
{
    // Starting as an owner makes the last check tell something: the e-mail button is absent now
    // and appears after the logout, when there is no owner role left to hide it.
    open({Role::owner});
    await(context().auth->logout());
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("profileName"))->text(),
              QStringLiteral("User"));
    EXPECT_TRUE(screen->findChild<QLabel *>(QStringLiteral("profileEmail"))->text().isEmpty());
    EXPECT_TRUE(hasEmailEdit());
}

TEST_F(ProfileScreenTest, EditingTheProfileSavesTheNameIntoTheSession)
{
    open({Role::cashier});
    // The answer's name differs from the typed one on purpose, so the test can tell which of the
    // two ends up in the session.
    backend.on("PATCH", QStringLiteral("/users/me"),
               fake::FakeResponse::json(R"({"name":"Nadia Karim"})"));
    EditProfileForm form(context());
    auto *name = form.findChild<QLineEdit *>(QStringLiteral("profileNameField"));
    name->setText(QStringLiteral("  Nadia  "));
    // The spy has to exist before `save`, as it records only signals sent after it is connected.
    QSignalSpy saved(&form, &EditProfileForm::saved);
    await(form.save());
    EXPECT_EQ(saved.count(), 1);
    const QList<fake::RecordedRequest> sent = backend.requestsTo("PATCH", "/users/me");
    // Ends the test unless exactly one request was sent, which also makes `first` valid.
    ASSERT_EQ(sent.size(), 1);
    const JsonObject body = parseJson(sent.first().body).toMap();
    EXPECT_EQ(body.value(QStringLiteral("name")).toString(), QStringLiteral("Nadia"));
    EXPECT_FALSE(body.contains(QStringLiteral("password"))) << "no new password was typed";
    EXPECT_EQ(context().auth->user()->name, QStringLiteral("Nadia Karim"));
    // The page behind the form was never told directly; it has to pick the new name up from the
    // session.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("profileName"))->text(),
              QStringLiteral("Nadia Karim"));
}

TEST_F(ProfileScreenTest, TheSavedNameIsTheAnswersTextElseTheTypedOne)
{
    open({Role::cashier});
    // Only a string counts as a name in the answer. A number, null or an answer that is not an
    // object falls back to the typed text without its outer spaces. The first case leaves "Nadia
    // Karim" in the session, so the "Nadia" expected in the second must have been written by that
    // save.
    const struct
    {
        const char *answer;
        const char *password;
        const char *name;
    } cases[] = {
        {R"({"name":"Nadia Karim"})", "", "Nadia Karim"},
        {R"({"name":12})", "", "Nadia"},
        {R"({"name":null})", "new-secret", "Nadia"},
        {"[]", "", "Nadia"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        backend.on("PATCH", QStringLiteral("/users/me"), fake::FakeResponse::json(c.answer));
        EditProfileForm form(context());
        form.findChild<QLineEdit *>(QStringLiteral("profileNameField"))
            ->setText(QStringLiteral(" Nadia "));
        form.findChild<QLineEdit *>(QStringLiteral("profilePasswordField"))
            ->setText(QString::fromLatin1(c.password));
        QSignalSpy saved(&form, &EditProfileForm::saved);
        await(form.save());
        EXPECT_EQ(saved.count(), 1);
        EXPECT_EQ(context().auth->user()->name, QString::fromLatin1(c.name));
        // Requests pile up over the rounds, so the last one belongs to this case.
        const JsonObject body =
            parseJson(backend.requestsTo("PATCH", "/users/me").last().body).toMap();
        EXPECT_EQ(body.value(QStringLiteral("password")).toString(),
                  QString::fromLatin1(c.password));
        // The first character of an empty C string is its terminator, 0, so the password key is
        // expected only in the case that types one.
        EXPECT_EQ(body.contains(QStringLiteral("password")), *c.password != 0);
    }
}

TEST_F(ProfileScreenTest, ChangingTheEmailTakesTheCodeSentToTheNewAddress)
{
    open({Role::cashier});
    ChangeEmailForm form(context());
    const auto edit = [&form](const char *name) {
        return form.findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    QSignalSpy changed(&form, &ChangeEmailForm::changed);

    // Registered again further down with another answer: the later one takes the place of the
    // earlier for the same path.
    backend.on("POST", QStringLiteral("/users/me/request-email-change"),
               fake::FakeResponse::error(400, "WRONG_PASSWORD", "Wrong password"));
    edit("changeEmailAddress")->setText(QStringLiteral(" nadia@shop.example "));
    edit("changeEmailPassword")->setText(QStringLiteral("secret-1"));
    await(form.requestCode());
    EXPECT_FALSE(form.isOnCodeStep()) << "a refused request stays on the first step";

    backend.on("POST", QStringLiteral("/users/me/request-email-change"),
               fake::FakeResponse::json("{}"));
    // Nothing is typed again before this second try, and the request still carries the password,
    // so a refusal has to leave the fields as they were.
    await(form.requestCode());
    ASSERT_TRUE(form.isOnCodeStep());
    EXPECT_TRUE(edit("changeEmailPassword")->text().isEmpty()) << "the password is not kept";
    const JsonObject request =
        parseJson(backend.requestsTo("POST", "/users/me/request-email-change").last().body).toMap();
    EXPECT_EQ(request.value(QStringLiteral("newEmail")).toString(), "nadia@shop.example");
    EXPECT_EQ(request.value(QStringLiteral("currentPassword")).toString(), "secret-1");

    backend.on("POST", QStringLiteral("/users/me/verify-email-change"),
               fake::FakeResponse::error(400, "INVALID_CODE", "Invalid code"));
    edit("changeEmailCode")->setText(QStringLiteral("111111"));
    // A wrong code must neither announce a change nor touch the address in the session.
    await(form.verifyCode());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_NE(context().auth->user()->email, QStringLiteral("nadia@shop.example"));

    backend.on("POST", QStringLiteral("/users/me/verify-email-change"),
               fake::FakeResponse::json("{}"));
    edit("changeEmailCode")->setText(QStringLiteral(" 123456 "));
    await(form.verifyCode());
    EXPECT_EQ(changed.count(), 1);
    const JsonObject verify =
        parseJson(backend.requestsTo("POST", "/users/me/verify-email-change").last().body).toMap();
    EXPECT_EQ(verify.value(QStringLiteral("newEmail")).toString(), "nadia@shop.example");
    EXPECT_EQ(verify.value(QStringLiteral("code")).toString(), "123456");
    // The answer was an empty object, so the session's new address comes from what the user typed
    // on the first step, trimmed.
    EXPECT_EQ(context().auth->user()->email, QStringLiteral("nadia@shop.example"));
}

namespace {

TEST_F(ProfileScreenTest, TheEmailDialogGoesBackToItsFirstStepAndAsksOnlyForWhatItNeeds)
{
    open({Role::cashier});
    backend.on("POST", QStringLiteral("/users/me/request-email-change"),
               fake::FakeResponse::json("{}"));
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        const Translator &t = *context().translator;
        // A new form each round, made after the language is set, so its texts are built in that
        // language.
        ChangeEmailForm form(context());
        form.setLayoutDirection(QString::fromLatin1(language) == u"ar" ? Qt::RightToLeft
                                                                       : Qt::LeftToRight);
        // 425 is also the widest the dialog's panel may be, as the test of both dialogs checks, so
        // the pictures show the form at that width.
        form.resize(425, form.sizeHint().height());
        form.show();
        const auto edit = [&form](const char *name) {
            return form.findChild<QLineEdit *>(QString::fromLatin1(name));
        };
        auto *action = form.findChild<QPushButton *>(QStringLiteral("changeEmailAction"));
        auto *secondary = form.findChild<QPushButton *>(QStringLiteral("changeEmailSecondary"));
        EXPECT_EQ(action->text(), t.tr(QStringLiteral("common.continue")).toUpper());
        EXPECT_FALSE(action->isEnabled());
        // The spaces are typed on purpose: they are gone from the label on the code step, but the
        // field still has them after going back.
        edit("changeEmailAddress")->setText(QStringLiteral(" nadia@shop.example "));
        EXPECT_FALSE(action->isEnabled()) << "no password yet";
        edit("changeEmailPassword")->setText(QStringLiteral("secret-1"));
        EXPECT_TRUE(action->isEnabled());
        saveCheckedPicture(
            form, QStringLiteral("change-email-step1-%1.png").arg(QString::fromLatin1(language)));

        await(form.requestCode());
        ASSERT_TRUE(form.isOnCodeStep());
        EXPECT_EQ(secondary->text(), t.tr(QStringLiteral("common.back")).toUpper());
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("changeEmailCodeSentTo"))->text(),
                  QStringLiteral("Code sent to nadia@shop.example"));
        EXPECT_FALSE(action->isEnabled()) << "no code yet";
        edit("changeEmailCode")->setText(QStringLiteral("123456"));
        EXPECT_TRUE(action->isEnabled());
        saveCheckedPicture(
            form, QStringLiteral("change-email-step2-%1.png").arg(QString::fromLatin1(language)));

        // Going back keeps the address as typed and leaves the password empty, so the action stays
        // disabled until one is entered again.
        secondary->click();
        EXPECT_FALSE(form.isOnCodeStep());
        EXPECT_EQ(edit("changeEmailAddress")->text(), QStringLiteral(" nadia@shop.example "));
        EXPECT_TRUE(edit("changeEmailPassword")->text().isEmpty());
        EXPECT_FALSE(action->isEnabled()) << "the spent password must be typed again";
    }
}

TEST_F(ProfileScreenTest, TheAccountDialogsAreCentredDialogsAtEveryWidth)
{
    open({Role::cashier});
    // Both functions share one signature, so a plain function pointer lets the same checks run on
    // each.
    const struct
    {
        const char *name;
        QCoro::Task<> (*show)(QWidget *, AppContext &);
    } dialogs[] = {{"editProfileDialog", &showEditProfileDialog},
                   {"changeEmailDialog", &showChangeEmailDialog}};
    for (const auto &dialog : dialogs) {
        for (const int width : {400, 1280}) {
            SCOPED_TRACE(std::string(dialog.name) + " at " + std::to_string(width));
            QWidget window;
            window.resize(width, 800);
            window.show();
            // The task ends only once the dialog has closed. It is kept here and awaited after the
            // closing, so the coroutine is done before `window` is destroyed.
            QCoro::Task<> shown = dialog.show(&window, context());
            ModalSheet *sheet = nullptr;
            // The sheet may appear some turns of the event loop after the call, so it is looked
            // for again until it is visible.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    sheet = window.findChild<ModalSheet *>(QString::fromLatin1(dialog.name));
                    return sheet && sheet->isVisible();
                },
                3000));
            EXPECT_TRUE(sheet->isDialog());
            EXPECT_LE(sheet->panel()->width(), 425);
            // The stricter limit on the narrow window: 400 - 32 = 368. At 1280 this allows 1248,
            // and the 425 above decides.
            EXPECT_LE(sheet->panel()->width(), width - 32) << "16 away from the window's edges";
            // Must come before the await, which would otherwise wait for a dialog that nobody
            // closes.
            sheet->closeWith({});
            await(std::move(shown));
        }
    }
}

TEST_F(ProfileScreenTest, TheProfileDialogSavesOnlyANameThatIsNotBlank)
{
    open({Role::cashier});
    EditProfileForm form(context());
    auto *save = form.findChild<QPushButton *>(QStringLiteral("profileSave"));
    EXPECT_EQ(save->text(),
              context().translator->tr(QStringLiteral("settings.updateProfile")).toUpper());
    auto *name = form.findChild<QLineEdit *>(QStringLiteral("profileNameField"));
    // Spaces alone count as blank, while spaces around a name do not stop it from being saved.
    name->setText(QStringLiteral("   "));
    EXPECT_FALSE(save->isEnabled());
    name->setText(QStringLiteral(" Nadia "));
    EXPECT_TRUE(save->isEnabled());
    // Nothing was saved in this test, so the one signal comes from the secondary button.
    QSignalSpy closing(&form, &EditProfileForm::closeRequested);
    form.findChild<QPushButton *>(QStringLiteral("profileSecondary"))->click();
    EXPECT_EQ(closing.count(), 1) << "cancel closes the dialog";
}

} // namespace
