/*
 * Resamples a picture in two passes, along the rows and then down the columns, since the cubic
 * filter splits into two one-dimensional ones. tapsFor works out once per axis which source pixels
 * feed each output pixel and with what weights, and cubicScaled applies those tables. Values stay
 * as doubles between the passes and are rounded only at the end.
 */
#include "features/support/utils/cubic_scale.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvanta {

namespace {

constexpr int kChannels = 4;

// The weight of a source pixel at distance x from the centre, in filter units: 1 at 0, 0 at 1,
// slightly negative between 1 and 2 (-0.0625 at 1.5) and 0 from there on.
double cubicWeight(double x)
{
    constexpr double a = -0.5;
    x = std::abs(x);
    if (x < 1)
        return ((a + 2) * x - (a + 3)) * x * x + 1;
    if (x < 2)
        return (((x - 5) * x + 8) * x - 4) * a;
    return 0;
}

// The source pixels one output pixel of a line takes, from `first` on, and their weights.
struct Taps
{
    int first = 0;
    QList<double> weights;
};

QList<Taps> tapsFor(int from, int to)
{
    const double scale = double(from) / to;
    // Shrinking widens the filter by the scale, while enlarging leaves it at two pixels each way.
    // From 4 pixels to 2, scale and stretch are 2 and reach is 4, so output 0 has its centre at 1
    // and takes source pixels 0 to 3.
    const double stretch = std::max(1.0, scale);
    const double reach = 2.0 * stretch;
    QList<Taps> taps(to);
    for (int out = 0; out < to; ++out) {
        const double centre = (out + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - reach)));
        const int last = std::min(from, int(std::ceil(centre + reach)));
        Taps &each = taps[out];
        each.first = first;
        double sum = 0;
        for (int at = first; at < last; ++at) {
            const double weight = cubicWeight((at + 0.5 - centre) / stretch);
            each.weights.append(weight);
            sum += weight;
        }
        // Cutting the taps at the picture's border leaves a sum other than 1; dividing by it keeps
        // the brightness even there.
        if (sum != 0) {
            for (double &weight : each.weights)
                weight /= sum;
        }
    }
    return taps;
}

// Negative weights can push a sum below 0 or above 255, and a bare cast would wrap it round.
uchar toByte(double value)
{
    return uchar(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

QImage cubicScaled(const QImage &image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    const QList<Taps> across = tapsFor(width, size.width());
    const QList<Taps> down = tapsFor(height, size.height());

    // Rows first, into a buffer of the new width and the old height.
    std::vector<std::array<double, kChannels>> rows(size_t(size.width()) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *line = source.constScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            std::array<double, kChannels> sum{};
            const Taps &taps = across.at(x);
            for (qsizetype k = 0; k < taps.weights.size(); ++k) {
                const uchar *pixel = line + size_t(taps.first + k) * kChannels;
                for (int c = 0; c < kChannels; ++c)
                    sum[c] += pixel[c] * taps.weights.at(k);
            }
            rows[size_t(y) * size_t(size.width()) + size_t(x)] = sum;
        }
    }
    QImage scaled(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = scaled.scanLine(y);
        const Taps &taps = down.at(y);
        for (int x = 0; x < size.width(); ++x) {
            std::array<double, kChannels> sum{};
            for (qsizetype k = 0; k < taps.weights.size(); ++k) {
                const auto &pixel = rows[size_t(taps.first + k) * size_t(size.width()) + size_t(x)];
                for (int c = 0; c < kChannels; ++c)
                    sum[c] += pixel[c] * taps.weights.at(k);
            }
            for (int c = 0; c < kChannels; ++c)
                line[size_t(x) * kChannels + size_t(c)] = toByte(sum[c]);
        }
    }
    return scaled;
}

} // namespace corvanta
