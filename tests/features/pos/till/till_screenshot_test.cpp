// Pictures of the till at the desktop, medium and phone sizes, in English and in Arabic (right
// to left), for a person to look at.
#include "support/till_fixture.h"

#include "core/i18n/translator.h"
#include "core/services/pos_layout_prefs.h"
#include "core/widgets/product_thumb.h"
#include "demo_pictures.h"

#include <QLabel>

#include <string_view>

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
    QTest::qWait(int(PosScreen::kFlashTime.count()) + 50);
    const struct
    {
        int width;
        int height;
        const char *name;
    } sizes[] = {{1280, 720, "1280x720"}, {900, 700, "900x700"}, {400, 800, "400x800"}};
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        QTest::qWait(100);
        for (const auto &size : sizes) {
            SCOPED_TRACE(size.name);
            resize(size.width, size.height);
            QTest::qWait(150);
            EXPECT_EQ(screen.isDesktop(), size.width >= PosScreen::kDesktopFrom);
            EXPECT_EQ(screen.layoutDirection(), QString::fromLatin1(language) == QLatin1String("ar")
                                                    ? Qt::RightToLeft
                                                    : Qt::LeftToRight);
            saveShot(QString::fromLatin1(size.name) + u'-' + QString::fromLatin1(language));
        }
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

TEST_F(TillScreenshotTest, ProductPicturesShowInTheCartAndOnTheStorefront)
{
    fake::installDemoPictures(backend);
    const QString pictures = backend.baseUrl().toString() + QStringLiteral("/demo/pictures/");
    catalog[0].imageUrl = pictures + QStringLiteral("rice.png");
    catalog[1].imageUrl = pictures + QStringLiteral("tea.png");
    catalog[3].imageUrl = pictures + QStringLiteral("missing.png");
    PosScreen &screen = openTill();
    for (const char *layout : {"cart", "shop"}) {
        SCOPED_TRACE(layout);
        context().posLayoutPrefs->setLayout(QString::fromLatin1(layout));
        QTest::qWait(60);
        if (screen.cart().items().isEmpty()) {
            screen.addWithPending(catalog.at(0));
            screen.addWithPending(catalog.at(1));
            screen.addWithPending(catalog.at(3));
        }
        // The cart's lines hold thumbnails; the pictures come once, then from memory.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                int pictured = 0;
                for (const ProductThumb *thumb : root->findChildren<ProductThumb *>())
                    pictured +=
                        thumb->isVisible() && thumb->shown() == ProductThumb::Shown::picture;
                return std::string_view(layout) == "shop" || pictured == 2;
            },
            5000));
        QTest::qWait(int(PosScreen::kFlashTime.count()) + 50);
        saveShot(QStringLiteral("pictures-") + QString::fromLatin1(layout));
    }
    EXPECT_EQ(backend.requestsTo("GET", QStringLiteral("/demo/pictures/rice.png")).size(), 1);
    EXPECT_EQ(backend.requestsTo("GET", QStringLiteral("/demo/pictures/missing.png")).size(), 1);
}

} // namespace
