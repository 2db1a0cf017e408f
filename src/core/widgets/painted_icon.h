#pragma once

#include <QIcon>
#include <QPainter>
#include <QRect>

#include <functional>

namespace corvanta {

// An icon of `size` pixels painted by `paint` into the given box, at twice the size so that it
// stays sharp on high-density screens.
QIcon paintedIcon(int size, const std::function<void(QPainter &, const QRect &)> &paint);

} // namespace corvanta
