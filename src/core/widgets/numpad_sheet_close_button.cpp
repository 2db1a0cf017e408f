#include "core/widgets/numpad_sheet_close_button.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/numpad_sheet.h"

namespace corvanta {

namespace {

constexpr int kSize = 36;
constexpr int kIconSize = 20;

} // namespace

NumpadSheetCloseButton::NumpadSheetCloseButton(const Translator &translator, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("numpadSheetClose"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSize, kSize);
    setIcon(glyphIcon(AppIcons::close, QColor(AppColors::muted), kIconSize));
    setIconSize(QSize(kIconSize, kIconSize));
    setAccessibleName(translator.tr(QStringLiteral("common.close")));
    connect(this, &QToolButton::clicked, this, [this] { closeNumpadSheet(this); });
}

} // namespace corvanta
