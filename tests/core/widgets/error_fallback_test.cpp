/*
 * Checks the error widget's text and direction, first with no translator and then with one
 * attached to its window.
 */
#include "core/widgets/error_fallback.h"

#include "core/i18n/translator.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(ErrorFallback, ReadsTheFixedTextWithoutTranslationsAndStaysLeftToRight)
{
    // The direction is application-wide, so it is set against the expected one here and put back
    // at the end, or later tests in this process would inherit it.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ErrorFallback fallback;
    fallback.show();
    EXPECT_EQ(fallback.findChild<QLabel *>()->text(), "Something went wrong");
    EXPECT_EQ(fallback.layoutDirection(), Qt::LeftToRight);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(ErrorFallback, ReadsTheTranslationOnceItsWindowHasOne)
{
    const Translator arabic("ar");
    QWidget window;
    arabic.attachTo(&window);
    auto *fallback = new ErrorFallback;
    fallback->setParent(&window); // put in place of a part that failed after it was made
    window.show();
    EXPECT_EQ(fallback->findChild<QLabel *>()->text(), QString::fromUtf8("حدث خطأ ما"));
}
