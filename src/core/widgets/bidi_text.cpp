#include "core/widgets/bidi_text.h"

namespace corvanta {

QString leftToRightIsland(const QString &text)
{
    // LEFT-TO-RIGHT ISOLATE … POP DIRECTIONAL ISOLATE: the surrounding line is left as it was.
    return QChar(0x2066) + text + QChar(0x2069);
}

QString ownDirectionIsland(const QString &text)
{
    // FIRST STRONG ISOLATE … POP DIRECTIONAL ISOLATE.
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace corvanta
