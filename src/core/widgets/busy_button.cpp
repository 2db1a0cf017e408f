#include "core/widgets/busy_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/style_state.h"
#include "core/widgets/progress_ring.h"

#include <QPainter>
#include <QPixmap>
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

void BusyButton::setBusyOpacity(qreal opacity)
{
    _busyOpacity = opacity;
    if (_busy)
        update();
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    if (!_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    if (_look == BusyLook::spinnerAlone)
        option.text.clear();
    option.icon = ProgressRing::toIcon(kSpinnerSize, 2, QColor(AppColors::onPrimary));
    option.iconSize = QSize(kSpinnerSize, kSpinnerSize);
    if (_busyOpacity >= 1.0) {
        QStylePainter(this).drawControl(QStyle::CE_PushButton, option);
        return;
    }
    // Drawn whole first and faded as one picture, so that where the ground, its border and the
    // spinner overlap nothing shows through twice.
    QPixmap picture(size() * devicePixelRatio());
    picture.setDevicePixelRatio(devicePixelRatio());
    picture.fill(Qt::transparent);
    {
        QStylePainter offscreen(&picture, this);
        offscreen.drawControl(QStyle::CE_PushButton, option);
    }
    QPainter painter(this);
    painter.setOpacity(_busyOpacity);
    painter.drawPixmap(0, 0, picture);
}

} // namespace corvanta
