/*
 * Checks on three sign-in pages that password fields hide their text and are emptied when the page
 * is destroyed. One template helper opens a page, records each field's last text through a signal,
 * deletes the page and then looks at the records.
 */
#include "support/sign_in_fixture.h"

#include "features/auth/screens/forgot_password_screen.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/register_screen.h"

using namespace corvanta;
using namespace corvanta::test;

class PasswordFieldsTest : public SignInTest
{
protected:
    // Opens the page, types into its password fields, closes it and checks what the fields
    // held last.
    template <typename Screen>
    void expectMaskedAndEmptiedOnClose(const QStringList &fields)
    {
        open<Screen>();
        QStringList lastTexts;
        for (const QString &name : fields) {
            QLineEdit *password = field(name);
            EXPECT_EQ(password->echoMode(), QLineEdit::Password) << name.toStdString();
            password->setText(QStringLiteral("s3cret"));
            const qsizetype slot = lastTexts.size();
            // The slot starts with the typed text, so a field that is never cleared fails the
            // check below.
            lastTexts.append(password->text());
            // The index stays valid when a later append moves the list's storage; on the register
            // page the fields use slots 0 and 1.
            QObject::connect(password, &QLineEdit::textChanged,
                             [&lastTexts, slot](const QString &text) { lastTexts[slot] = text; });
        }
        // The delete runs at once, and any clearing on the way out reaches lastTexts through
        // textChanged.
        delete _page;
        _page = nullptr;
        for (const QString &text : std::as_const(lastTexts))
            EXPECT_EQ(text, QString());
    }
};

TEST_F(PasswordFieldsTest, PasswordsAreMaskedAndEmptiedWhenThePageCloses)
{
    expectMaskedAndEmptiedOnClose<LoginScreen>({QStringLiteral("loginPassword")});
    expectMaskedAndEmptiedOnClose<ForgotPasswordScreen>({QStringLiteral("forgotNewPassword")});
    expectMaskedAndEmptiedOnClose<RegisterScreen>(
        {QStringLiteral("registerPassword"), QStringLiteral("registerConfirmPassword")});
}
