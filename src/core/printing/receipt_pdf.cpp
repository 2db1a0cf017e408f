/*
 * Places a receipt picture between two coloured bands on a page and paints the result to a paged
 * device. buildReceiptPdfLayout composes and rasterises the receipt up front and returns a
 * function that holds the picture. Each run of that function asks receiptPagePlacement for the
 * geometry of the given format and then paints it. The geometry is worked out in points without a
 * device, and the painter is scaled to points to match.
 */
#include "core/printing/receipt_pdf.h"

#include "core/printing/receipt_raster.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace corvanta {

namespace {

constexpr qreal kPictureScale = 4;
constexpr qreal kPictureWidthPt = 172.79999999999998; // 2.4 in
constexpr qreal kTopBandPt = 28.34645669291339;       // 10 mm
constexpr qreal kPictureSpacePt = 5.669291338582678;  // 2 mm above and below the picture
constexpr qreal kBottomBandPt = 42.51968503937008;    // 15 mm

QColor bandColour()
{
    return QColor::fromRgbF(0.898f, 0.906f, 0.922f);
}

bool paintReceiptPage(QPagedPaintDevice &device, const QImage &picture, const PdfPageFormat &format)
{
    const ReceiptPagePlacement place = receiptPagePlacement(picture.size(), format);
    // The page layout has to be set before the painter begins, because begin starts the first page
    // with the layout in force at that moment.
    device.setPageLayout(
        QPageLayout(QPageSize(place.pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Paint in points whatever the device's resolution.
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    painter.fillRect(place.topBand, bandColour());
    painter.drawImage(place.picture, picture);
    painter.fillRect(place.bottomBand, bandColour());
    return painter.end();
}

} // namespace

ReceiptPagePlacement receiptPagePlacement(QSize pictureSize, const PdfPageFormat &format)
{
    const qreal contentWidth =
        format.isRoll() ? format.width : std::min(format.width, kReceiptRollWidthPt);
    const qreal aspect = qreal(pictureSize.height()) / pictureSize.width();
    // The space reserved is that of the full-width picture even when a narrow roll shrinks it.
    // With an aspect of 2 on a roll 164.4 points wide, the box is 345.6 high and the picture
    // 328.8, so it is centred with 8.4 above and below.
    const qreal boxHeight = kPictureWidthPt * aspect;
    // A roll narrower than the picture's box fits the picture into the roll's width.
    const qreal pictureWidth = std::min(kPictureWidthPt, contentWidth);
    const qreal pictureHeight = pictureWidth * aspect;
    const qreal contentHeight =
        kTopBandPt + kPictureSpacePt + boxHeight + kPictureSpacePt + kBottomBandPt;

    QSizeF page(format.width, contentHeight);
    qreal scale = 1;
    qreal left = 0;
    if (!format.isRoll()) {
        page.setHeight(format.height);
        // The 1.0 keeps a short receipt from being enlarged. Content 1684 points high on a sheet
        // 842 high gives 0.5, and left then centres the narrowed content.
        scale = std::min({1.0, format.width / contentWidth, format.height / contentHeight});
        left = (format.width - contentWidth * scale) / 2;
    }
    const auto onPage = [scale, left](qreal x, qreal y, qreal width, qreal height) {
        return QRectF(left + x * scale, y * scale, width * scale, height * scale);
    };
    return {page, onPage(0, 0, contentWidth, kTopBandPt),
            onPage((contentWidth - pictureWidth) / 2,
                   kTopBandPt + kPictureSpacePt + (boxHeight - pictureHeight) / 2, pictureWidth,
                   pictureHeight),
            onPage(0, kTopBandPt + 2 * kPictureSpacePt + boxHeight, contentWidth, kBottomBandPt)};
}

QString receiptJobName(const ReceiptData &data)
{
    return data.receiptNumber.isEmpty() ? QStringLiteral("receipt") : data.receiptNumber;
}

PdfLayout buildReceiptPdfLayout(const ReceiptData &data, const QString &languageCode,
                                const ReceiptWording &wording)
{
    const QImage picture =
        rasteriseReceipt(composeReceipt(data, languageCode, wording), kPictureScale);
    return [picture](QPagedPaintDevice &device, const PdfPageFormat &format) {
        return paintReceiptPage(device, picture, format);
    };
}

} // namespace corvanta
