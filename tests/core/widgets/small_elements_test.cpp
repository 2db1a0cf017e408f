/*
 * Checks small display widgets: a status label, a notice of rows waiting to be sent, and square
 * product thumbnails. The thumbnail fixture runs a fake backend that serves PNGs made in memory; a
 * loader fetches them through a network manager, and each thumbnail settles on a picture or a
 * placeholder. The tests judge by the widgets' state, by pixels grabbed from them and by the
 * requests the backend has recorded.
 */
#include "core/i18n/translator.h"
#include "core/network/thumbnail_loader.h"
#include "core/widgets/pending_sync_notice.h"
#include "core/widgets/product_thumb.h"
#include "core/widgets/status_pill.h"

#include "fake_backend/fake_backend.h"

#include "support/qt_printers.h"
#include "widget_window.h"

#include <QBuffer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

TEST(StatusPillTest, ShowsItsLabelUpperCased)
{
    EXPECT_EQ(StatusPill(QStringLiteral("scheduled"), Qt::darkYellow).text(),
              QStringLiteral("SCHEDULED"));
}

TEST(PendingSyncNoticeTest, ShowsOnlyWhileRowsWaitAndSendsThemOnRequest)
{
    Translator translator;
    WidgetWindow window({800, 200});
    int drains = 0;
    auto *notice = window.add(new PendingSyncNotice(translator, [&drains] { ++drains; }));
    EXPECT_FALSE(notice->isVisible()) << "nothing before the first number";
    notice->setPendingCount(4);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("pendingSyncTitle"))->text(),
              translator.trParams(QStringLiteral("sync.pendingTitle"),
                                  {{QStringLiteral("count"), QStringLiteral("4")}}));
    QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("pendingSyncSendNow")),
                      Qt::LeftButton);
    EXPECT_EQ(drains, 1);
    notice->setPendingCount(0);
    EXPECT_FALSE(notice->isVisible());

    // No callback this time: the check is simply that the click returns instead of calling an
    // empty function.
    auto *withoutEngine = window.add(new PendingSyncNotice(translator, nullptr));
    withoutEngine->setPendingCount(2);
    withoutEngine->findChild<QPushButton *>(QStringLiteral("pendingSyncSendNow"))->click();
}

class ProductThumbTest : public ::testing::Test
{
protected:
    // Encodes through a buffer that writes straight into `bytes`. PNG is lossless, so the exact
    // colours the tests compare survive the trip.
    static QByteArray pngBytes(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Must run before a widget asks for the path. The type is image/png whatever the body, so the
    // text body served in a later test is not given away by its header.
    void serve(const QString &path, QByteArray body)
    {
        fake::FakeResponse response;
        response.body = std::move(body);
        response.contentType = "image/png";
        _backend.on("GET", path, response);
    }

    void serveRed()
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        serve(QStringLiteral("/img/red.png"), pngBytes(image));
    }

    // Returns a thumbnail that is past loading. One without an address, or with its picture
    // already in memory, may be so from the start; waiting for its signal would then run into the
    // 5000 ms limit, hence the check of the state first.
    ProductThumb *thumb(std::optional<QString> url, bool muted = false)
    {
        auto *shown = _window.add(new ProductThumb(&_loader, {std::move(url), 48, 10, muted}));
        if (shown->shown() == ProductThumb::Shown::loading) {
            QSignalSpy settled(shown, &ProductThumb::settled);
            // EXPECT, as the ASSERT macros return without a value and do not compile in a function
            // that returns one.
            EXPECT_TRUE(settled.wait(5000));
        }
        return shown;
    }

    QString address(const QString &path) { return _backend.baseUrl().toString() + path; }

    // Members are destroyed in reverse order: the window first, then the loader, the network
    // manager it uses, and the backend last.
    fake::FakeBackend _backend;
    QNetworkAccessManager _network;
    ThumbnailLoader _loader{_network};
    WidgetWindow _window{{400, 400}};
};

TEST_F(ProductThumbTest, MissingOrUnloadablePicturesShowThePlaceholder)
{
    EXPECT_EQ(thumb(std::nullopt)->shown(), ProductThumb::Shown::placeholder);
    EXPECT_EQ(thumb(QString())->shown(), ProductThumb::Shown::placeholder);
    EXPECT_EQ(thumb(address(QStringLiteral("/img/none.png")))->shown(),
              ProductThumb::Shown::placeholder);
    // This address fails at the connection, as nothing is expected to listen on port 1; the one
    // before reaches the backend, which has no picture registered for it.
    EXPECT_EQ(thumb(QStringLiteral("http://127.0.0.1:1/a.png"))->shown(),
              ProductThumb::Shown::placeholder);
}

TEST_F(ProductThumbTest, APictureCoversTheSquareCroppedEvenly)
{
    // A wide picture: blue, then red, then green, the outer quarters blue and green.
    QImage wide(32, 16, QImage::Format_RGB32);
    // Blue takes columns 0 to 7, green 24 to 31, and red the 16 between, as wide as the picture is
    // high.
    wide.fill(Qt::red);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            wide.setPixelColor(x, y, Qt::blue);
            wide.setPixelColor(31 - x, y, Qt::green);
        }
    }
    serve(QStringLiteral("/img/wide.png"), pngBytes(wide));
    ProductThumb *shown = thumb(address(QStringLiteral("/img/wide.png")));
    ASSERT_EQ(shown->shown(), ProductThumb::Shown::picture);
    // Scaled by 3 to 96 by 48, the picture loses 24 columns on either side, exactly the blue and
    // the green ones. Stretched to 48 by 48 instead, x = 2 would fall on source column 1, which is
    // blue, and x = 45 on column 30, which is green.
    const QImage drawn = shown->grab().toImage();
    // Scaled to the full height, the outer quarters fall outside the square: not stretched.
    for (const QPoint at : {QPoint(2, 24), QPoint(24, 24), QPoint(45, 24)})
        EXPECT_EQ(drawn.pixelColor(at), QColor(Qt::red)) << at.x();
}

TEST_F(ProductThumbTest, AnythingButASmallEnoughPictureShowsThePlaceholder)
{
    ThumbnailLoader::Limits limits;
    limits.maxBytes = 2048;
    // A loader of its own keeps the low limit away from the fixture's loader, and is why the
    // thumbnails below are not made with thumb().
    ThumbnailLoader strict(_network, limits);
    QImage noise(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    }
    serve(QStringLiteral("/img/big.png"), pngBytes(noise));
    serve(QStringLiteral("/img/text.png"), "not a picture at all");
    // In turn: a path never registered, a body that does not decode as a picture, and a PNG to be
    // measured against the 2048 bytes.
    for (const char *path : {"/img/none.png", "/img/text.png", "/img/big.png"}) {
        SCOPED_TRACE(path);
        auto *shown = _window.add(
            new ProductThumb(&strict, {address(QString::fromLatin1(path)), 48, 10, false}));
        QSignalSpy settled(shown, &ProductThumb::settled);
        ASSERT_TRUE(settled.wait(5000));
        EXPECT_EQ(shown->shown(), ProductThumb::Shown::placeholder);
    }
}

TEST_F(ProductThumbTest, ThumbnailsOfOneAddressShareOneRequest)
{
    serveRed();
    const QString url = address(QStringLiteral("/img/red.png"));
    auto *first = _window.add(new ProductThumb(&_loader, {url, 48, 10, false}));
    // Size, radius and muting differ from the first, so the request is shared by address alone.
    auto *second = _window.add(new ProductThumb(&_loader, {url, 40, 8, true}));
    // Only the second is waited for; the first asked earlier and must have its picture by then
    // too.
    QSignalSpy settled(second, &ProductThumb::settled);
    ASSERT_TRUE(settled.wait(5000));
    EXPECT_EQ(first->shown(), ProductThumb::Shown::picture);
    EXPECT_EQ(second->shown(), ProductThumb::Shown::picture);
    EXPECT_EQ(thumb(url)->shown(), ProductThumb::Shown::picture) << "from memory";
    EXPECT_EQ(_backend.requestsTo("GET", QStringLiteral("/img/red.png")).size(), 1);
}

TEST_F(ProductThumbTest, PaintedListsShowThePictureOnceItLands)
{
    serveRed();
    // A view that paints its items, as the till's grid does.
    class PaintedItem : public QWidget
    {
    public:
        std::function<void(QPainter &)> painting;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painting(painter);
        }
    };
    auto *view = _window.add(new PaintedItem);
    view->setFixedSize(48, 48);
    PaintedThumbs thumbs(&_loader, view);
    const QString url = address(QStringLiteral("/img/red.png"));
    view->painting = [&](QPainter &painter) {
        thumbs.paint(painter, view->rect(), 10, url, false);
    };
    // Grabbing runs paintEvent, which passes the address to the thumbs; the picture can only be
    // drawn after the answer has landed.
    EXPECT_NE(view->grab().toImage().pixelColor(24, 24), QColor(Qt::red)) << "grey while it comes";
    QSignalSpy landed(&_loader, &ThumbnailLoader::landed);
    ASSERT_TRUE(landed.wait(5000));
    // This paints a second time, and the count of 1 below shows that painting again does not ask
    // again.
    EXPECT_EQ(view->grab().toImage().pixelColor(24, 24), QColor(Qt::red));
    EXPECT_EQ(_backend.requests().size(), 1);
}

TEST_F(ProductThumbTest, AMutedPictureIsItselfFaded)
{
    serveRed();
    const QImage plain = thumb(address(QStringLiteral("/img/red.png")))->grab().toImage();
    // The same address as the plain one, which stays full red: the fading belongs to the
    // thumbnail, not to the loaded picture.
    const QImage faded = thumb(address(QStringLiteral("/img/red.png")), true)->grab().toImage();
    const QColor plainCentre = plain.pixelColor(plain.rect().center());
    const QColor fadedCentre = faded.pixelColor(faded.rect().center());
    EXPECT_EQ(plainCentre, QColor(Qt::red));
    // Pure red has a saturation of 1, so more than half of it must be gone.
    EXPECT_LT(fadedCentre.hsvSaturationF(), 0.5);
    EXPECT_GT(fadedCentre.red(), fadedCentre.green()) << "still a reddish picture";
}

} // namespace
} // namespace corvanta::test
