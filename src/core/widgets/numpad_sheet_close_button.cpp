/*
 * Builds a fixed-size icon button that passes itself to closeNumpadSheet when clicked, so it needs
 * no pointer to the sheet.
 */
#include "core/widgets/numpad_sheet_close_button.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/numpad_sheet.h"

namespace corvanta {

namespace {

constexpr int kCloseButtonSize = 36;
constexpr int kCloseIconSize = 20;

} // namespace

NumpadSheetCloseButton::NumpadSheetCloseButton(const Translator &translator, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("numpadSheetClose"));
    // Taking no focus, the button leaves the keyboard focus where it was when it is clicked.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kCloseButtonSize, kCloseButtonSize);
    setIcon(glyphIcon(AppIcons::close, QColor(AppColors::muted), kCloseIconSize));
    setIconSize(QSize(kCloseIconSize, kCloseIconSize));
    setAccessibleName(translator.tr(QStringLiteral("common.close")));
    connect(this, &QToolButton::clicked, this, [this] { closeNumpadSheet(this); });
}

} // namespace corvanta
