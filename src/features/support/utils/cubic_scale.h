#pragma once

#include <QImage>
#include <QSize>

namespace corvanta {

// The picture resampled to `size` with a cubic filter (Keys, a = -0.5), widened when shrinking so
// that every source pixel counts. The result is in 32-bit RGB; a null picture or an empty size
// gives a null picture.
QImage cubicScaled(const QImage &image, QSize size);

} // namespace corvanta
