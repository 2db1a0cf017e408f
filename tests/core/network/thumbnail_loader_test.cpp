#include "core/network/thumbnail_loader.h"

#include "fake_backend/fake_backend.h"

#include "support/await.h"
#include "support/qt_printers.h"

#include <QBuffer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ThumbnailLoaderTest : public ::testing::Test
{
protected:
    QString address(const QString &path) const { return _backend.baseUrl().toString() + path; }

    void serve(const QString &path, QByteArray body)
    {
        fake::FakeResponse response;
        response.body = std::move(body);
        response.contentType = "image/png";
        _backend.on("GET", path, response);
    }

    QImage load(ThumbnailLoader &loader, const QString &url) { return await(loader.load(url)); }

    fake::FakeBackend _backend;
    QNetworkAccessManager _network;
};

TEST_F(ThumbnailLoaderTest, LoadsAPictureOnceAndServesItAgainFromMemory)
{
    serve(QStringLiteral("/img/red.png"), pngOf({20, 10}, Qt::red));
    ThumbnailLoader loader(_network);
    const QImage first = load(loader, address(QStringLiteral("/img/red.png")));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(20, 10));
    EXPECT_EQ(first.pixelColor(3, 3), QColor(Qt::red));

    const QImage again = load(loader, address(QStringLiteral("/img/red.png")));
    EXPECT_EQ(again, first);
    EXPECT_EQ(_backend.requests().size(), 1);
}

TEST_F(ThumbnailLoaderTest, ThumbnailsAskingAtOnceShareOneDownload)
{
    serve(QStringLiteral("/img/red.png"), pngOf({20, 10}, Qt::red));
    ThumbnailLoader loader(_network);
    const QString url = address(QStringLiteral("/img/red.png"));
    QCoro::Task<QImage> first = loader.load(url);
    QCoro::Task<QImage> second = loader.load(url);
    loader.prefetch(url);
    EXPECT_EQ(await(std::move(second)).size(), QSize(20, 10));
    EXPECT_EQ(await(std::move(first)).size(), QSize(20, 10));
    EXPECT_EQ(_backend.requests().size(), 1);
}

TEST_F(ThumbnailLoaderTest, AFailedPictureIsNotAskedForAgainForAWhile)
{
    ThumbnailLoader loader(_network);
    const QString url = address(QStringLiteral("/img/missing.png"));
    EXPECT_TRUE(load(loader, url).isNull());
    EXPECT_TRUE(loader.hasFailed(url));
    EXPECT_TRUE(load(loader, url).isNull());
    loader.prefetch(url);
    EXPECT_EQ(_backend.requests().size(), 1);

    ThumbnailLoader::Limits forgetful;
    forgetful.failureMemory = {};
    ThumbnailLoader retrying(_network, forgetful);
    load(retrying, url);
    load(retrying, url);
    EXPECT_EQ(_backend.requests().size(), 3);
}

TEST_F(ThumbnailLoaderTest, FetchesOnlyWebAddresses)
{
    ThumbnailLoader loader(_network);
    const QString refused[] = {
        QString(),
        QStringLiteral("not an address"),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("ftp://127.0.0.1/a.png"),
        QStringLiteral("data:image/png;base64,iVBORw0KGgo="),
        QStringLiteral("qrc:/translations/en.json"),
    };
    for (const QString &url : refused) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_TRUE(load(loader, url).isNull());
    }
    EXPECT_TRUE(_backend.requests().isEmpty());
}

TEST_F(ThumbnailLoaderTest, FailuresAndOversizedPicturesGiveNoPicture)
{
    ThumbnailLoader::Limits limits;
    limits.maxBytes = 4096;
    limits.maxPixels = 50 * 50;
    limits.timeout = std::chrono::milliseconds(300);
    ThumbnailLoader loader(_network, limits);

    serve(QStringLiteral("/img/wide.png"), pngOf({80, 40}, Qt::blue));
    serve(QStringLiteral("/img/noise.png"), QByteArray(10000, 'x'));
    serve(QStringLiteral("/img/broken.png"), QByteArray("not a picture"));
    serve(QStringLiteral("/img/slow.png"), pngOf({10, 10}, Qt::blue));
    _backend.fault("GET", QStringLiteral("/img/slow.png"), fake::Fault::hanging());

    const QString cases[] = {
        QStringLiteral("/img/wide.png"),    // more pixels than allowed
        QStringLiteral("/img/noise.png"),   // more bytes than allowed
        QStringLiteral("/img/broken.png"),  // not a picture
        QStringLiteral("/img/missing.png"), // 404
        QStringLiteral("/img/slow.png"),    // no answer in time
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(load(loader, address(path)).isNull());
    }
    _backend.releaseHung();
}

TEST_F(ThumbnailLoaderTest, LargePicturesAreKeptAtThumbnailSize)
{
    serve(QStringLiteral("/img/big.png"), pngOf({1200, 600}, Qt::green));
    ThumbnailLoader loader(_network);
    EXPECT_EQ(load(loader, address(QStringLiteral("/img/big.png"))).size(), QSize(512, 256));
}

} // namespace
} // namespace corvanta::test
