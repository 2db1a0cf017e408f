/*
 * Recolours the rendered pixels of a widget through a 4×5 matrix. The constructor builds the
 * matrix once from the saturation, and draw applies it to every pixel of the source before
 * painting the result in its place.
 */
#include "core/widgets/desaturate_effect.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace corvanta {

QList<double> saturationMatrix(double saturation)
{
    // The weights add up to 1, so greys keep their value at any saturation. At 0.2 the red factor
    // of the red row is 0.8 * 0.2126 + 0.2 = 0.37, so a pure red of 255 drops to 94.
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    QList<double> matrix(20, 0.0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix[row * 5 + column] =
                (1 - saturation) * weights[column] + (row == column ? saturation : 0);
    }
    // Row 3, column 3: alpha passes through unchanged.
    matrix[18] = 1;
    return matrix;
}

DesaturateEffect::DesaturateEffect(double saturation, QObject *parent)
    : QGraphicsEffect(parent)
    , _matrix(saturationMatrix(saturation))
{}

void DesaturateEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset);
    // This format is not premultiplied, so the matrix works on the real colours of translucent
    // pixels.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double in[4] = {double(qRed(line[x])), double(qGreen(line[x])),
                                  double(qBlue(line[x])), double(qAlpha(line[x]))};
            int out[4];
            for (int row = 0; row < 4; ++row) {
                double value = _matrix[row * 5 + 4] * 255;
                for (int column = 0; column < 4; ++column)
                    value += _matrix[row * 5 + column] * in[column];
                out[row] = std::clamp(int(value + 0.5), 0, 255);
            }
            line[x] = qRgba(out[0], out[1], out[2], out[3]);
        }
    }
    painter->save();
    // The pixmap and its offset are already in device coordinates; the painter's own transform
    // would move them a second time.
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->restore();
}

} // namespace corvanta
