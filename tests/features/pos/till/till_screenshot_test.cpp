// Pictures of the till at the desktop, medium and phone sizes, in English and in Arabic (right
// to left), for a person to look at.
#include "support/till_fixture.h"

#include "core/i18n/translator.h"

#include <QLabel>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class TillScreenshotTest : public TillTest
{
};

TEST_F(TillScreenshotTest, ShowsTheTillAtEverySizeInEnglishAndArabic)
{
    catalog[0].promoPrice = 35;
    catalog.append(tillProduct("p5", "Eggs (dozen)", "8901234567824", 150, 0));
    catalog.append(tillProduct("p6", "Green Chillies 250 g", "8901234567831", 30, 8));
    catalog.append(tillProduct("p7", "Sunflower Oil 5 l", "8901234567848", 940, 14));
    PosScreen &screen = openTill();
    screen.addWithPending(catalog.at(1));
    screen.addWithPending(catalog.at(0));
    screen.addWithPending(catalog.at(0));
    // The pictures show the lines after their flash.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.flashProductId(); }, 5000));
    const struct
    {
        int width;
        int height;
        const char *name;
    } sizes[] = {{1280, 720, "1280x720"}, {900, 700, "900x700"}, {400, 800, "400x800"}};
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        // The texts are rebuilt through the event queue.
        QCoreApplication::sendPostedEvents();
        for (const auto &size : sizes) {
            SCOPED_TRACE(size.name);
            resizeAndSettle(size.width, size.height);
            EXPECT_EQ(screen.isDesktop(), size.width >= PosScreen::kDesktopFrom);
            EXPECT_EQ(screen.layoutDirection(), QString::fromLatin1(language) == QLatin1String("ar")
                                                    ? Qt::RightToLeft
                                                    : Qt::LeftToRight);
            saveShot(QString::fromLatin1(size.name) + u'-' + QString::fromLatin1(language));
        }
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
