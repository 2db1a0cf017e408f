#include "core/i18n/translator.h"
#include "core/layout/logout_flow.h"
#include "core/layout/outbox_handover_flow.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

// What the user is told about records that are not on the backend yet: at sign-out, how many of
// their own wait and that they stay for their next sign-in here; after an owner's sign-in, how many
// of other users' wait. Every language names the number in its own text.
TEST(OutboxQuestions, SayHowManyRecordsWaitAndWhatBecomesOfThem)
{
    Translator translator;
    EXPECT_FALSE(unsentQuestion(translator, 0)) << "nothing to ask";

    const std::optional<ConfirmationOptions> signOut = unsentQuestion(translator, 3);
    ASSERT_TRUE(signOut);
    EXPECT_EQ(signOut->message,
              QStringLiteral("3 records have not been sent yet. Corvanta will try to send them "
                             "now. Any that remain stay on this device and are sent when you sign "
                             "in here again, or when an owner or admin signs in here and chooses "
                             "to send them."));
    EXPECT_EQ(signOut->variant, ConfirmationVariant::destructive);
    const ConfirmationOptions handover = outboxHandoverOptions(translator, 4);
    EXPECT_EQ(handover.message,
              QStringLiteral("4 records that another user made on this device have not been sent "
                             "yet. They are sent when that user signs in here again. You can send "
                             "them now under your own account instead."));
    EXPECT_EQ(handover.confirmText, QStringLiteral("Send under my account"));
    EXPECT_EQ(handover.cancelText, QStringLiteral("Leave them waiting"));

    for (const QString &language : Translator::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        translator.setLanguage(language);
        const QString signOutText = unsentQuestion(translator, 3)->message;
        const QString handoverText = outboxHandoverOptions(translator, 4).message;
        EXPECT_TRUE(signOutText.contains(u'3'));
        EXPECT_TRUE(handoverText.contains(u'4'));
        if (language != u"en") {
            EXPECT_NE(signOutText, signOut->message);
            EXPECT_NE(handoverText, handover.message);
        }
    }
}
