#include "core/i18n/translator.h"
#include "core/widgets/pending_sync_notice.h"
#include "core/widgets/product_thumb.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/thumbnail_loader.h"

#include "fake_backend/fake_backend.h"

#include "support/qt_printers.h"
#include "widget_window.h"

#include <QBuffer>
#include <QLabel>
#include <QNetworkAccessManager>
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

    auto *withoutEngine = window.add(new PendingSyncNotice(translator, nullptr));
    withoutEngine->setPendingCount(2);
    withoutEngine->findChild<QPushButton *>(QStringLiteral("pendingSyncSendNow"))->click();
}

class ProductThumbTest : public ::testing::Test
{
protected:
    void serveRed()
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        fake::FakeResponse response;
        response.body = bytes;
        response.contentType = "image/png";
        _backend.on("GET", QStringLiteral("/img/red.png"), response);
    }

    ProductThumb *thumb(std::optional<QString> url, bool muted = false)
    {
        auto *shown = _window.add(new ProductThumb(&_loader, {std::move(url), 48, 10, muted}));
        if (shown->shown() == ProductThumb::Shown::loading) {
            QSignalSpy settled(shown, &ProductThumb::settled);
            EXPECT_TRUE(settled.wait(5000));
        }
        return shown;
    }

    QString address(const QString &path) { return _backend.baseUrl().toString() + path; }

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
    EXPECT_EQ(thumb(QStringLiteral("http://127.0.0.1:1/a.png"))->shown(),
              ProductThumb::Shown::placeholder);
}

TEST_F(ProductThumbTest, AMutedPictureIsItselfFaded)
{
    serveRed();
    const QImage plain = thumb(address(QStringLiteral("/img/red.png")))->grab().toImage();
    const QImage faded = thumb(address(QStringLiteral("/img/red.png")), true)->grab().toImage();
    const QColor plainCentre = plain.pixelColor(plain.rect().center());
    const QColor fadedCentre = faded.pixelColor(faded.rect().center());
    EXPECT_EQ(plainCentre, QColor(Qt::red));
    EXPECT_LT(fadedCentre.hsvSaturationF(), 0.5);
    EXPECT_GT(fadedCentre.red(), fadedCentre.green()) << "still a reddish picture";
}

} // namespace
} // namespace corvanta::test
