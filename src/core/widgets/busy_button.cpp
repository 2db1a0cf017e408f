#include "core/widgets/busy_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/style_state.h"
#include "core/widgets/progress_ring.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace corvanta {

namespace {
constexpr int kSpinnerSize = 18;
} // namespace

BusyButton::BusyButton(const QString &text, BusyLook look, QWidget *parent)
    : QPushButton(text, parent)
    , _look(look)
{}

void BusyButton::setBusy(bool busy)
{
    if (busy)
        setEnabled(false);
    if (busy == _busy)
        return;
    _busy = busy;
    // The style sheet keeps a busy button in its colours, unlike one that is merely disabled.
    setStyleState(this, "busy", busy);
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    if (!_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (_look == BusyLook::spinnerAlone)
        option.text.clear();
    option.icon = ProgressRing::toIcon(kSpinnerSize, 2, QColor(AppColors::onPrimary));
    option.iconSize = QSize(kSpinnerSize, kSpinnerSize);
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace corvanta
