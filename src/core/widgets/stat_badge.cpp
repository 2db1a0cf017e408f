/*
 * Derives glyph size and corner radius from the badge's side: 36 gives a glyph of 19 and a radius
 * of 10.
 */
#include "core/widgets/stat_badge.h"

namespace corvanta {

StatBadge::StatBadge(char16_t glyph, const StatTone &tone, int size, QWidget *parent)
    : IconView(glyph, size * 11 / 20, QColor(Qt::white), parent)
{
    setObjectName(QStringLiteral("statBadge"));
    setBadge({QColor(tone.accent), size, size * 3 / 10});
}

void StatBadge::setTone(const StatTone &tone)
{
    // The constructor has set a badge, so there is one to copy.
    Badge shown = *badge();
    if (shown.fill == QColor(tone.accent))
        return;
    shown.fill = QColor(tone.accent);
    setBadge(shown);
}

} // namespace corvanta
