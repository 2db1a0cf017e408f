/*
 * Checks the texts a failure derives from its code: toString and what carry the code's name with
 * any message after a colon, while the translation key is built from the name alone.
 */
#include "core/printing/print_failure.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

TEST(PrintFailureTest, NamesItsCodeInTextAndTranslationKey)
{
    // Without a message the text closes right after the name, with no colon.
    const PrintFailure silent(PrintFailureCode::writeFailed);
    EXPECT_EQ(silent.toString(), QString("PrintFailure(writeFailed)"));
    EXPECT_EQ(silent.i18nKey(), QString("printers.err.writeFailed"));

    const PrintFailure timedOut(PrintFailureCode::connectFailed, "timeout");
    EXPECT_EQ(timedOut.toString(), QString("PrintFailure(connectFailed: timeout)"));
    EXPECT_STREQ(timedOut.what(), "PrintFailure(connectFailed: timeout)");

    EXPECT_EQ(PrintFailure(PrintFailureCode::permissionDenied).i18nKey(),
              QString("printers.err.permissionDenied"));
    EXPECT_EQ(PrintFailure(PrintFailureCode::invalidProfile).i18nKey(),
              QString("printers.err.invalidProfile"));
}

} // namespace
