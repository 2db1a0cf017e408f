/*
 * Gives secondary pending text one shared size, weight and colour.
 */
#include "core/widgets/pending_style.h"

#include "core/theme/app_colors.h"

namespace corvanta {

TextStyle pendingMutedStyle()
{
    return TextStyle{12, QFont::Medium, QColor(AppColors::muted)};
}

} // namespace corvanta
