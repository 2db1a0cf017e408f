// Pictures of the till at the desktop, medium and phone sizes, in English and in Arabic (right
// to left), for a person to look at.
#include "support/shown_widgets.h"
#include "support/till_fixture.h"
#include "support/untranslated_texts.h"

#include "core/i18n/translator.h"
#include "core/services/pos_layout_prefs.h"
#include "core/widgets/product_thumb.h"
#include "demo_pictures.h"
#include "features/pos/widgets/phone_cart.h"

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
    // A name that fills its two lines beside the quantity badge, its size at the end.
    catalog.append(tillProduct("p8", "Fresh Soybean Oil 1 l", "8901234567855", 199, 20));
    PosScreen &screen = openTill();
    screen.addWithPending(catalog.at(1));
    screen.addWithPending(catalog.at(0));
    screen.addWithPending(catalog.at(0));
    screen.addWithPending(catalog.at(7));
    // The multiplier chip shows its count once, then its close mark; the pictures show the lines
    // after their flash.
    keyboard().setPendingQty(1.5);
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

// A language chosen while the till stays open at one size reaches every part of it: the cart
// column's heading and new-cart button and the shortcut strip on a desktop, and the phone's
// floating cart button with its text and its side.
TEST_F(TillScreenshotTest, ALanguageChosenWhileTheTillIsOpenReachesEveryPart)
{
    PosScreen &screen = openTill();
    screen.addWithPending(catalog.at(0));
    const Translator &translator = *context().translator;
    const auto showsText = [this](const QString &text) {
        for (const QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == text)
                return true;
        }
        return false;
    };
    context().translator->setLanguage(QStringLiteral("ar"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return showsText(translator.tr(QStringLiteral("pos.checkoutCart")).toUpper()); },
        3000));
    EXPECT_EQ(untranslatedTexts(*root), QStringList());
    saveShot(QStringLiteral("language-1280x720-ar"));

    resize(400, 800);
    FloatingCartButton *floating = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (floating = shownChild<FloatingCartButton>(
                        *root, QStringLiteral("posFloatingCart"))) != nullptr;
        },
        3000));
    EXPECT_LT(floating->x(), root->width() / 2) << "at the left in Arabic";
    context().translator->setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            floating = shownChild<FloatingCartButton>(*root, QStringLiteral("posFloatingCart"));
            auto *text = floating
                             ? floating->findChild<QLabel *>(QStringLiteral("posFloatingCartText"))
                             : nullptr;
            return text && text->text() == QStringLiteral("VIEW ORDER");
        },
        3000));
    EXPECT_EQ(floating->layoutDirection(), Qt::LeftToRight);
    EXPECT_GT(floating->x(), root->width() / 2) << "at the right in English";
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
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return screen.posLayout() == QLatin1String(layout); }, 3000));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.flashProductId(); }, 5000));
        saveShot(QStringLiteral("pictures-") + QString::fromLatin1(layout));
    }
    EXPECT_EQ(backend.requestsTo("GET", QStringLiteral("/demo/pictures/rice.png")).size(), 1);
    EXPECT_EQ(backend.requestsTo("GET", QStringLiteral("/demo/pictures/missing.png")).size(), 1);
}

} // namespace
