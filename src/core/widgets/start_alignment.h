#pragma once

#include <Qt>

class QLabel;

namespace corvanta {

// Qt aligns a label's text by the direction of the text itself, so a Latin name in a
// right-to-left layout hugs the left edge while its neighbours hug the right one. This pins the
// text to the start edge of `direction` instead, keeping the label's vertical alignment.
void alignToStart(QLabel *label, Qt::LayoutDirection direction);

} // namespace corvanta
