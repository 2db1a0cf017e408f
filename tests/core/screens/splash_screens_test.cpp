/*
 * Builds the splash and the route error page directly on a Translator, shows them, and checks
 * labels and buttons found by object name. Covered are the English texts, the retranslation after
 * a language change, the title font in three languages and the signal that leads back to the till.
 * The layout direction belongs to the whole application, so the tests that change it set it back
 * to left-to-right at their end; otherwise later tests would inherit it.
 */
#include "core/screens/route_error_screen.h"
#include "core/screens/splash_screen.h"

#include "core/i18n/translator.h"

#include "support/app_theme_setup.h"
#include "support/checked_picture.h"
#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(SplashScreen, ShowsTheApplicationNameAtOnce)
{
    test::installAppTheme();
    const Translator translator;
    SplashScreen splash(translator);
    splash.resize(480, 640);
    splash.show();
    // Nothing is awaited between show() and these checks, so the title and logo have to be in
    // place from construction on.
    const auto *title = splash.findChild<QLabel *>(QStringLiteral("splashTitle"));
    EXPECT_EQ(title->text(), "Corvanta");
    EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(splash.findChild<QLabel *>(QStringLiteral("splashLogo"))->pixmap().isNull());
    test::saveCheckedPicture(splash, QStringLiteral("splash_en.png"));
}

TEST(SplashScreens, RetranslateWhenTheLanguageChanges)
{
    test::installAppTheme();
    Translator translator;
    QWidget window;
    // Both screens are children of the window, which deletes them. It has no layout, so each
    // screen must be resized by hand.
    auto *splash = new SplashScreen(translator, &window);
    auto *routeError = new RouteErrorScreen(translator, &window);
    window.resize(480, 640);
    splash->resize(window.size());
    // Hidden explicitly before the window is shown, otherwise it would appear together with the
    // splash.
    routeError->hide();
    window.show();

    // The language is set before the event goes out, so that the screens find the new texts when
    // they retranslate. The event is sent to the window alone, and Qt passes it on to the child
    // widgets.
    translator.setLanguage("ar");
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
    // The page is still hidden here, so its retranslation must not depend on being shown.
    EXPECT_EQ(routeError->findChild<QPushButton *>(QStringLiteral("routeErrorBackToPos"))->text(),
              QString::fromUtf8("العودة إلى نقطة البيع"));
    test::saveCheckedPicture(*splash, QStringLiteral("splash_ar.png"));
    routeError->resize(window.size());
    test::saveCheckedPicture(*routeError, QStringLiteral("route_error_ar.png"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(RouteErrorScreen, OffersTheWayBackToTheTill)
{
    test::installAppTheme();
    const Translator translator;
    RouteErrorScreen screen(translator);
    screen.resize(480, 640);
    screen.show();
    EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("routeErrorTitle"))->text(),
              "Page not found");

    // A spy records only what is emitted after its construction, so it must exist before the
    // click.
    QSignalSpy navigation(&screen, &RouteErrorScreen::navigateRequested);
    auto *back = screen.findChild<QPushButton *>(QStringLiteral("routeErrorBackToPos"));
    EXPECT_EQ(back->text(), "Back to POS");
    QTest::mouseClick(back, Qt::LeftButton);
    // An assertion, because the next line reads the first recorded emission.
    ASSERT_EQ(navigation.size(), 1);
    EXPECT_EQ(navigation.at(0).at(0).toString(), "/pos");
    test::saveCheckedPicture(screen, QStringLiteral("route_error_en.png"));
}

// The application's name and the error title are set in the heading face in every script, and
// the pages show no layout fault and no untranslated text.
TEST(SplashScreens, TitlesUseTheHeadingFaceInEnglishArabicAndBengali)
{
    test::installAppTheme();
    for (const char *language : {"en", "ar", "bn"}) {
        SCOPED_TRACE(language);
        // Each language gets its own translator and screens, so no text or font carries over from
        // the previous round.
        Translator translator;
        translator.setLanguage(QString::fromLatin1(language));
        const bool rightToLeft = QString::fromLatin1(language) == u"ar";
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        SplashScreen splash(translator);
        RouteErrorScreen routeError(translator);
        for (QWidget *page :
             {static_cast<QWidget *>(&splash), static_cast<QWidget *>(&routeError)}) {
            page->resize(480, 640);
            page->show();
        }
        for (const char *title : {"splashTitle", "routeErrorTitle"}) {
            QWidget *page = QString::fromLatin1(title) == u"splashTitle"
                                ? static_cast<QWidget *>(&splash)
                                : static_cast<QWidget *>(&routeError);
            const auto *label = page->findChild<QLabel *>(QString::fromLatin1(title));
            EXPECT_EQ(QFontInfo(label->font()).family(), "Poppins") << title;
            EXPECT_EQ(QFontInfo(label->font()).weight(), 700) << title;
        }
        // The language in the file name keeps one round's picture from overwriting another's.
        test::saveCheckedPicture(splash, QStringLiteral("splash_face_%1.png").arg(language));
        test::saveCheckedPicture(routeError,
                                 QStringLiteral("route_error_face_%1.png").arg(language));
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
