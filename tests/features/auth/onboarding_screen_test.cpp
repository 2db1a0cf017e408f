/*
 * Drives the onboarding page inside the shared sign-in fixture, with clicks and keys going in and
 * the router's location, its stack and the visible texts read back. The tests cover the two ways
 * onward, a language switch while the page is open, and the question that a back key raises on the
 * first page. Each test opens its own page first, and lookups by object name depend on that.
 */
#include "support/sign_in_fixture.h"

#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/language_picker.h"
#include "features/auth/screens/onboarding_screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

TEST_F(SignInTest, OnboardingLeadsToSignInAndRegistrationAboveItself)
{
    open<OnboardingScreen>();
    saveScreenshot(QStringLiteral("onboarding_1280x720.png"));
    click(QStringLiteral("onboardingGetStarted"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(_router.stack().size(), 2);
    // Popping brings the stack back to the onboarding page alone, so the size of 2 after the
    // second click again means one page pushed above it.
    _router.pop();
    click(QStringLiteral("onboardingCreateAccount"));
    EXPECT_EQ(location(), QStringLiteral("/register"));
    EXPECT_EQ(_router.stack().size(), 2);
}

TEST_F(SignInTest, OnboardingFollowsALanguageChangeAtOnce)
{
    open<OnboardingScreen>();
    _translator.setLanguage(QStringLiteral("es"));
    // The label is looked up anew on every poll, so the wait also holds if the page replaces its
    // widgets.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return find<QLabel>(QStringLiteral("onboardingTitle"))->text() ==
                   tr("auth.onboardingTitle");
        },
        5000));
    // Without this check the wait could pass on unchanged English text, because both of its sides
    // come from the same translator.
    EXPECT_NE(tr("auth.onboardingTitle"), QStringLiteral("Run your shop from one place"));
    EXPECT_EQ(find<LanguagePicker>(QStringLiteral("languagePicker"))
                  ->findChild<QLabel *>(QStringLiteral("languagePickerLabel"))
                  ->text(),
              QStringLiteral("ES"));
}

TEST_F(SignInTest, BackOnTheFirstPageAsksBeforeTheProgramCloses)
{
    open<OnboardingScreen>();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    // With no focused widget the window itself gets the key.
    QWidget *focus = QApplication::focusWidget();
    QApplication::sendEvent(focus ? focus : &_window, &back);
    auto *question = _window.findChild<ConfirmationDialog *>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->findChild<QLabel *>(QStringLiteral("confirmationTitle"))->text(),
              _context.translator.tr(QStringLiteral("app.exitTitle")));
    // Staying keeps the page; nothing else reacts to the key while the question is open.
    question->reject();
    // A widget given to deleteLater() stays a child until its DeferredDelete event runs, so these
    // events are delivered before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(_window.findChild<ConfirmationDialog *>(), nullptr);
    EXPECT_EQ(location(), QStringLiteral("/onboarding"));
}
