#include "core/widgets/error_fallback.h"

#include "core/i18n/translator.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(ErrorFallback, ReadsTheFixedTextWithoutTranslationsAndStaysLeftToRight)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ErrorFallback fallback;
    fallback.show();
    EXPECT_EQ(fallback.findChild<QLabel *>()->text(), "Something went wrong");
    EXPECT_EQ(fallback.layoutDirection(), Qt::LeftToRight);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
