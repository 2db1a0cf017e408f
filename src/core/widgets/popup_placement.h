#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

class QWidget;

namespace corvanta {

// Which edge of its anchor a pop-up lines up with, in the anchor's reading direction.
enum class PopupEdge { start, end };

// Where a pop-up of `size` opens: `gap` below `anchor`, its `edge` on the anchor's same edge (the
// other edge when only that keeps it inside the anchor's window; else moved back inside), and
// above the anchor when the window has no room for it below. The result is in global coordinates.
QPoint popupPosition(const QWidget *anchor, QSize size, PopupEdge edge, int gap = 4);

} // namespace corvanta
