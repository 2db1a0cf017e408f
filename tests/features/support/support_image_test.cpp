#include "features/support/utils/cubic_scale.h"
#include "features/support/utils/support_image.h"
#include "features/support/widgets/support_image_loader.h"

#include "support/backend_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvanta;
using namespace corvanta::test;

namespace {

QByteArray encoded(QSize size, const char *format,
                   QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // A marker in the top-left corner tells which way up the picture came out.
    for (int y = 0; y < size.height() / 4; ++y)
        for (int x = 0; x < size.width() / 4; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QSize sizeOf(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read().size();
}

// A JPEG whose scan starts before any frame header: its size cannot be read from the header.
QByteArray scanFirst(const QByteArray &jpeg)
{
    QByteArray bytes = jpeg;
    bytes.insert(2, QByteArray::fromHex("FFDA000C03010002110311003F00"));
    return bytes;
}

TEST(SupportImage, SniffsTheFormatAndReadsTheSizeFromTheHeader)
{
    const QByteArray jpeg = encoded({1600, 1200}, "jpeg");
    EXPECT_EQ(sniffImageMime(jpeg), QStringLiteral("image/jpeg"));
    EXPECT_EQ(sniffImageMime(encoded({10, 10}, "png")), QStringLiteral("image/png"));
    EXPECT_EQ(sniffImageMime(QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16)), QStringLiteral("image/webp"));
    EXPECT_EQ(sniffImageMime("GIF89a"), std::nullopt);
    EXPECT_EQ(sniffImageMime("\xFF\xD8"), std::nullopt);
    const std::optional<ImageSize> size = readImageSize(jpeg, QStringLiteral("image/jpeg"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 1600);
    EXPECT_EQ(size->height, 1200);
    EXPECT_EQ(readImageSize(scanFirst(jpeg), QStringLiteral("image/jpeg")), std::nullopt);
    EXPECT_EQ(readImageSize(encoded({10, 10}, "png"), QStringLiteral("image/png")), std::nullopt);
}

TEST(SupportImage, KeepsSmallPhotosAndReencodesTheRestWithinTheLimits)
{
    const QByteArray small = encoded({1600, 1200}, "jpeg");
    QByteArray padded = encoded({1000, 800}, "jpeg");
    padded.append(QByteArray(kSupportImageMaxBytes + 1 - padded.size(), '\0'));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool kept;
        QSize size;
    };
    const Case cases[] = {
        {"small JPEG", small, true, {1600, 1200}},
        {"JPEG over 2 MB", padded, false, {1000, 800}},
        {"wide JPEG", encoded({4000, 3000}, "jpeg"), false, {1600, 1200}},
        {"tall JPEG", encoded({3000, 4000}, "jpeg"), false, {1200, 1600}},
        {"PNG", encoded({300, 200}, "png"), false, {300, 200}},
        {"large JPEG stored on its side",
         encoded({3200, 2400}, "jpeg", QImageIOHandler::TransformationRotate90),
         false,
         {1200, 1600}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const std::optional<PickedImage> prepared = prepareSupportImageNow(each.bytes);
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->mime, QStringLiteral("image/jpeg"));
        EXPECT_EQ(prepared->bytes == each.bytes, each.kept);
        EXPECT_EQ(sizeOf(prepared->bytes), each.size);
    }
}

TEST(SupportImage, TurnsALargePhotoUprightAndKeepsASmallOneWithItsTag)
{
    const QByteArray turned =
        encoded({2000, 1000}, "jpeg", QImageIOHandler::TransformationRotate90);
    const std::optional<PickedImage> upright = prepareSupportImageNow(turned);
    ASSERT_TRUE(upright);
    QImage plain = QImage::fromData(upright->bytes);
    // The pixels are turned, so a reader that ignores the tag sees the picture upright.
    EXPECT_EQ(plain.size(), QSize(800, 1600));
    const QByteArray smallTurned =
        encoded({400, 200}, "jpeg", QImageIOHandler::TransformationRotate90);
    EXPECT_EQ(prepareSupportImageNow(smallTurned)->bytes, smallTurned);
}

// A cubic filter rings at a sharp edge (its negative lobes), which a linear one never does, and
// keeps a flat area as it is.
TEST(SupportImage, APhotoIsShrunkWithACubicFilter)
{
    QImage edge(3200, 40, QImage::Format_RGB32);
    edge.fill(qRgb(64, 64, 64));
    for (int y = 0; y < edge.height(); ++y)
        for (int x = edge.width() / 2 + 1; x < edge.width(); ++x)
            edge.setPixel(x, y, qRgb(192, 192, 192));
    const QSize target = supportImageTargetSize(edge.size());
    EXPECT_EQ(target, QSize(1600, 20));
    const QImage scaled = cubicScaled(edge, target);
    ASSERT_EQ(scaled.size(), target);
    int darkest = 255;
    int lightest = 0;
    for (int x = 0; x < scaled.width(); ++x) {
        darkest = std::min(darkest, qRed(scaled.pixel(x, 10)));
        lightest = std::max(lightest, qRed(scaled.pixel(x, 10)));
    }
    EXPECT_LT(darkest, 64);
    EXPECT_GT(lightest, 192);
    EXPECT_EQ(qRed(scaled.pixel(10, 10)), 64);
    EXPECT_EQ(qRed(scaled.pixel(1590, 10)), 192);
    EXPECT_EQ(qAlpha(scaled.pixel(800, 10)), 255);

    const struct
    {
        QSize from;
        QSize to;
    } sizes[] = {{{4000, 3000}, {1600, 1200}}, {{3000, 4000}, {1200, 1600}},
                 {{2000, 2000}, {1600, 1600}}, {{1601, 3}, {1600, 3}},
                 {{5000, 1}, {1600, 1}},       {{1200, 900}, {1200, 900}}};
    for (const auto &each : sizes)
        EXPECT_EQ(supportImageTargetSize(each.from), each.to) << each.from.width();
}

TEST(SupportImage, RefusesWhatIsNoPictureOrTooLargeToDecode)
{
    EXPECT_EQ(prepareSupportImageNow("just some text, no picture"), std::nullopt);
    EXPECT_EQ(prepareSupportImageNow(encoded({12001, 40}, "jpeg")), std::nullopt);
    EXPECT_TRUE(prepareSupportImageNow(encoded({12000, 40}, "jpeg")));
}

// Where a thread's photo may come from, and how much of it is taken.
class SupportPhotoLoading : public ::testing::Test, public BackendFixture
{
protected:
    QImage load(const QString &address)
    {
        SupportImageLoader loader(client.baseAddress());
        return await(loader.load(address));
    }
};

TEST_F(SupportPhotoLoading, TakesHttpsAndTheBackendsOwnAddressWithinBytesAndPixels)
{
    const QUrl base = client.baseAddress();
    struct Address
    {
        QString address;
        bool allowed;
    };
    const Address addresses[] = {
        {QStringLiteral("https://files.example/p/1.jpg"), true},
        {QStringLiteral("http://files.example/p/1.jpg"), false},
        {QStringLiteral("http://127.0.0.1:1/api/p.jpg"), false},
        {base.toString() + QStringLiteral("/support/attachments/a/file"), true},
        {QStringLiteral("https://user:secret@files.example/p.jpg"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("ftp://files.example/p.jpg"), false},
    };
    for (const Address &each : addresses) {
        SCOPED_TRACE(each.address.toStdString());
        EXPECT_EQ(SupportImageLoader::isAllowedAddress(QUrl(each.address), base), each.allowed);
    }

    const ThumbnailLoader::Limits limits = SupportImageLoader::limits();
    QByteArray oversized = encoded({200, 100}, "jpeg");
    oversized.append(QByteArray(limits.maxBytes, '\0'));
    struct Served
    {
        const char *name;
        QByteArray bytes;
        bool shown;
    };
    const Served served[] = {
        {"a photo", encoded({800, 600}, "jpeg"), true},
        {"more bytes than the cap", oversized, false},
        {"more pixels than the cap", encoded({5000, 4000}, "jpeg"), false},
        {"no picture", "<html></html>", false},
    };
    int n = 0;
    for (const Served &each : served) {
        SCOPED_TRACE(each.name);
        const QString path = QStringLiteral("/photos/%1").arg(++n);
        fake::FakeResponse answer;
        answer.body = each.bytes;
        answer.contentType = "image/jpeg";
        backend.on("GET", path, answer);
        EXPECT_EQ(!load(base.toString() + path).isNull(), each.shown);
    }
}

} // namespace
