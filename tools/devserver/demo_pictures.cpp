/*
 * Draws small PNG pictures for a few demo products and serves them from the fake backend. One
 * table ties product ids to picture names, colours and proportions, and it drives both the drawing
 * and the addresses put into the product JSON, so the two agree on names. The pictures are
 * rendered once, at installation, and kept in memory by the route's handler, which then looks them
 * up by file name.
 */
#include "demo_pictures.h"

#include "fake_backend/fake_backend.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace corvanta::fake {

namespace {

constexpr int kPictureSide = 320;

// A product's picture: a pale ground of its colour and the product as a round shape with a
// highlight, like a photo of it on a shelf from afar.
struct DemoPicture
{
    const char *productId;
    const char *name;
    Qt::GlobalColor item;
    // The shape's width and height as shares of the side.
    double width;
    double height;
};

// The ids must equal those in the product JSON: a product whose id is not listed here gets no
// picture address.
const DemoPicture kDemoPictures[] = {
    {"prod-rice", "rice", Qt::lightGray, 0.56, 0.70},
    {"prod-oil", "oil", Qt::darkYellow, 0.36, 0.78},
    {"prod-tea", "tea", Qt::darkGreen, 0.58, 0.62},
    {"prod-eggs", "eggs", Qt::darkRed, 0.66, 0.46},
    {"prod-potato", "potato", Qt::darkCyan, 0.62, 0.50},
};

// Mixes two colours channel by channel; share 0 gives `from` and 1 gives `to`. A channel of 192
// taken 0.9 of the way to 255 is 248.7, rounded to 249.
QRgb blend(QRgb from, QRgb to, double share)
{
    const auto channel = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)),
                channel(qBlue(from), qBlue(to)));
}

QByteArray drawnPicture(const DemoPicture &picture)
{
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
    const double centreX = kPictureSide / 2.0;
    const double centreY = kPictureSide * 0.54;
    const double radiusX = kPictureSide * picture.width / 2;
    const double radiusY = kPictureSide * picture.height / 2;
    const QRgb item = QColor(picture.item).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    const QRgb black = QColor(Qt::black).rgb();
    const QRgb groundTop = blend(item, white, 0.9);
    const QRgb groundBottom = blend(item, white, 0.72);
    const QRgb highlight = QColor(item).lighter(135).rgb();
    const QRgb shade = QColor(item).darker(125).rgb();
    for (int y = 0; y < kPictureSide; ++y) {
        // An RGB32 pixel takes 32 bits, so the scan line can be written as QRgb values.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const QRgb ground = blend(groundTop, groundBottom, double(y) / kPictureSide);
        for (int x = 0; x < kPictureSide; ++x) {
            // Offsets are scaled by the radii, so the ellipse's edge lies where their squares sum
            // to 1, whatever the shape's proportions.
            const double dx = (x - centreX) / radiusX;
            const double dy = (y - centreY) / radiusY;
            const double inside = dx * dx + dy * dy;
            if (inside > 1) {
                // A soft shadow under the shape.
                const double sx = (x - centreX) / radiusX;
                // The shadow is a flat ellipse at the shape's foot, 0.18 of its height, and it
                // fades out toward its rim.
                const double sy = (y - centreY - radiusY * 0.95) / (radiusY * 0.18);
                const double shadow = sx * sx + sy * sy;
                line[x] = shadow < 1 ? blend(ground, black, 0.12 * (1 - shadow)) : ground;
                continue;
            }
            // Lit from the top left: lighter there, darker toward the bottom right.
            const double light = std::clamp((-dx - dy) / 2.0 + 0.5, 0.0, 1.0);
            // Both branches give the plain item colour at light 0.5, so the two halves meet
            // without a seam.
            line[x] = light > 0.5 ? blend(item, highlight, (light - 0.5) * 2)
                                  : blend(shade, item, light * 2);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

QString pictureAddress(const QUrl &base, const char *name)
{
    return base.toString() + QStringLiteral("/demo/pictures/") + QLatin1String(name) +
           QStringLiteral(".png");
}

} // namespace

QJsonArray withDemoPictures(QJsonArray products, const QUrl &base)
{
    for (QJsonValueRef entry : products) {
        // toObject() gives a copy, so the product has to be assigned back to the array's entry
        // below.
        QJsonObject product = entry.toObject();
        const QString id = product.value(QLatin1String("id")).toString();
        for (const DemoPicture &picture : kDemoPictures) {
            if (id == QLatin1String(picture.productId))
                product.insert(QLatin1String("imageUrl"), pictureAddress(base, picture.name));
        }
        entry = product;
    }
    return products;
}

void installDemoPictures(FakeBackend &backend)
{
    QHash<QString, QByteArray> pictures;
    for (const DemoPicture &picture : kDemoPictures)
        pictures.insert(QLatin1String(picture.name) + QStringLiteral(".png"),
                        drawnPicture(picture));
    // The path parameter holds the whole file name, which is why the keys above carry the ".png"
    // too.
    backend.on("GET", "/demo/pictures/:name", [pictures](const RecordedRequest &request) {
        const auto found = pictures.constFind(request.pathParams.value(QStringLiteral("name")));
        if (found == pictures.constEnd())
            return FakeResponse::error(404, QStringLiteral("NOT_FOUND"),
                                       QStringLiteral("No such picture."));
        FakeResponse response;
        response.body = *found;
        response.contentType = "image/png";
        return response;
    });
}

} // namespace corvanta::fake
