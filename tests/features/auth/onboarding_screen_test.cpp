#include "sign_in_fixture.h"

#include "core/widgets/language_picker.h"
#include "features/auth/screens/onboarding_screen.h"

using namespace corvanta;
using namespace corvanta::test;

TEST_F(SignInTest, OnboardingLeadsToSignInAndRegistrationAboveItself)
{
    open<OnboardingScreen>();
    saveScreenshot(QStringLiteral("onboarding_1280x720.png"));
    click(QStringLiteral("onboardingGetStarted"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(_router.stack().size(), 2);
    _router.pop();
    click(QStringLiteral("onboardingCreateAccount"));
    EXPECT_EQ(location(), QStringLiteral("/register"));
    EXPECT_EQ(_router.stack().size(), 2);
}

TEST_F(SignInTest, OnboardingFollowsALanguageChangeAtOnce)
{
    open<OnboardingScreen>();
    _translator.setLanguage(QStringLiteral("es"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return find<QLabel>(QStringLiteral("onboardingTitle"))->text() ==
                   tr("auth.onboardingTitle");
        },
        5000));
    EXPECT_NE(tr("auth.onboardingTitle"), QStringLiteral("Run your shop from one place"));
    EXPECT_EQ(find<LanguagePicker>(QStringLiteral("languagePicker"))
                  ->findChild<QLabel *>(QStringLiteral("languagePickerLabel"))
                  ->text(),
              QStringLiteral("ES"));
}
