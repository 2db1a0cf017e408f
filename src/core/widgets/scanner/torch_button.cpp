/*
 * Builds a fixed-size tool button that starts hidden and then takes its visibility, icon and style
 * from each torch state passed to it.
 */
#include "core/widgets/scanner/torch_button.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/icon_view.h"

namespace corvanta {

TorchButton::TorchButton(const Translator &translator, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("scannerTorch"));
    setToolTip(translator.tr(QStringLiteral("scan.torch")));
    setAccessibleName(toolTip());
    setFixedSize(44, 44);
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    hide();
}

void TorchButton::showState(TorchState state)
{
    // Any state but unavailable shows the button; only on gives the lit icon, so every other
    // state, unavailable included, sets the plain one.
    setVisible(state != TorchState::unavailable);
    const bool on = state == TorchState::on;
    setIcon(IconView::toIcon(on ? AppIcons::flashOn : AppIcons::flashOff, 22,
                             QColor(on ? AppColors::amber500 : AppColors::Scanner::mark)));
    setStyleState(this, "torchOn", on);
}

} // namespace corvanta
