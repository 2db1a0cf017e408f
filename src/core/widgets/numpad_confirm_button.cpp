/*
 * Sets up a busy button as a numpad's confirm key, with an icon in place of text.
 */
#include "core/widgets/numpad_confirm_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"

namespace corvanta {

namespace {

constexpr int kConfirmIconSize = 20;
constexpr int kHeight = 52;

} // namespace

NumpadConfirmButton::NumpadConfirmButton(QWidget *parent)
    : BusyButton(QString(), BusyLook::spinnerAlone, parent)
{
    setObjectName(QStringLiteral("numpadConfirm"));
    // A tap must not take the keyboard focus, or typed digits would no longer reach the pad.
    setFocusPolicy(Qt::NoFocus);
    setIcon(glyphIcon(AppIcons::check, QColor(AppColors::onPrimary), kConfirmIconSize));
    setIconSize(QSize(kConfirmIconSize, kConfirmIconSize));
    setMinimumHeight(kHeight);
    // Fills the width offered but never stretches in height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace corvanta
