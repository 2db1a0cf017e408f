#pragma once

// Pictures of barcodes as a camera might see them, drawn with the decoder library's own writer.
// The programs that include this link ZXing::ZXing.

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <string>

namespace corvanta::test {

// How a code is shown to the camera.
struct Shot
{
    // Width of the drawn code in the frame, in pixels.
    int codeWidth = 420;
    double rotationDegrees = 0;
    // Box blur radius in pixels (0: sharp).
    int blur = 0;
    // Largest change of brightness added to each pixel at random (0: none).
    int noise = 0;
    QSize frame{1280, 720};

    Shot width(int pixels) const { return with(&Shot::codeWidth, pixels); }
    Shot rotated(double degrees) const { return with(&Shot::rotationDegrees, degrees); }
    Shot blurred(int radius) const { return with(&Shot::blur, radius); }
    Shot noisy(int amplitude) const { return with(&Shot::noise, amplitude); }
    Shot in(QSize size) const { return with(&Shot::frame, size); }

private:
    template <typename Field, typename Value>
    Shot with(Field Shot::*field, Value value) const
    {
        Shot changed = *this;
        changed.*field = value;
        return changed;
    }
};

// The code alone, black on white with its quiet zone.
inline QImage drawnCode(ZXing::BarcodeFormat format, const std::string &text, int width)
{
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(format).setMargin(10).encode(text, width, width / 3);
    QImage code(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        uchar *line = code.scanLine(y);
        for (int x = 0; x < bits.width(); ++x)
            line[x] = bits.get(x, y) ? 0 : 255;
    }
    return code;
}

inline QImage boxBlurred(const QImage &picture, int radius)
{
    if (radius <= 0)
        return picture;
    QImage out(picture.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            int sum = 0;
            int count = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int yy = std::clamp(y + dy, 0, picture.height() - 1);
                const uchar *line = picture.constScanLine(yy);
                for (int dx = -radius; dx <= radius; ++dx) {
                    sum += line[std::clamp(x + dx, 0, picture.width() - 1)];
                    ++count;
                }
            }
            out.scanLine(y)[x] = uchar(sum / count);
        }
    }
    return out;
}

inline void addNoise(QImage &picture, int amplitude, quint32 seed)
{
    if (amplitude <= 0)
        return;
    QRandomGenerator random(seed);
    for (int y = 0; y < picture.height(); ++y) {
        uchar *line = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x)
            line[x] =
                uchar(std::clamp(int(line[x]) + random.bounded(-amplitude, amplitude + 1), 0, 255));
    }
}

// A grey camera frame with the code in its middle, as the shot says, in RGB as a camera's
// picture would be.
inline QImage codeInFrame(ZXing::BarcodeFormat format, const std::string &text, const Shot &shot)
{
    QImage frame(shot.frame, QImage::Format_Grayscale8);
    frame.fill(170);
    const QImage code = drawnCode(format, text, shot.codeWidth);
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(frame.width() / 2.0, frame.height() / 2.0);
        painter.rotate(shot.rotationDegrees);
        painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    }
    frame = boxBlurred(frame, shot.blur);
    addNoise(frame, shot.noise, 7);
    return frame.convertToFormat(QImage::Format_RGB32);
}

// A frame without a code: a grey ground with noise and, when `stripes` is set, a few bars that
// are no code (a shelf edge, printed text lines).
inline QImage frameWithoutCode(QSize size, int noise, bool stripes)
{
    QImage frame(size, QImage::Format_Grayscale8);
    frame.fill(160);
    if (stripes) {
        QPainter painter(&frame);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (int i = 0; i < 6; ++i)
            painter.drawRect(200 + i * 130, 200, 18 + (i % 3) * 11, 260);
    }
    addNoise(frame, noise, 11);
    return frame.convertToFormat(QImage::Format_RGB32);
}

} // namespace corvanta::test
