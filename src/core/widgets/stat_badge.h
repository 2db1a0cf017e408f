#pragma once

#include "core/widgets/icon_view.h"
#include "core/widgets/stat_tone.h"

namespace corvanta {

// A white icon on a rounded square in a tone's accent.
class StatBadge : public IconView
{
    Q_OBJECT
public:
    StatBadge(char16_t glyph, const StatTone &tone, int size, QWidget *parent = nullptr);

    void setTone(const StatTone &tone);
};

} // namespace corvanta
