#include "core/widgets/pending_style.h"

namespace corvanta {

TextStyle pendingMutedStyle()
{
    return TextStyle{12, QFont::Medium, QColor::fromRgba(PendingColors::muted)};
}

} // namespace corvanta
