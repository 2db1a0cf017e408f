#pragma once

#include "core/printing/mono_bitmap.h"

#include <QByteArray>

#include <functional>

namespace corvanta::test {

// RGBA bytes of an opaque image whose black pixels `isBlack` picks; the rest is white.
inline QByteArray rgbaImage(int width, int height, const std::function<bool(int x, int y)> &isBlack)
{
    QByteArray rgba;
    rgba.reserve(qsizetype(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char value = isBlack(x, y) ? '\0' : char(255);
            const char pixel[] = {value, value, value, char(255)};
            rgba.append(pixel, 4);
        }
    }
    return rgba;
}

inline MonoBitmap monoImage(int width, int height, const std::function<bool(int x, int y)> &isBlack)
{
    return MonoBitmap::fromRgba(rgbaImage(width, height, isBlack), width, height);
}

} // namespace corvanta::test
