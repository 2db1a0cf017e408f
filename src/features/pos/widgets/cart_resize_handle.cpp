#include "features/pos/widgets/cart_resize_handle.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvanta {

CartResizeHandle::CartResizeHandle(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("posCartResizeHandle"));
    setFixedWidth(kWidth);
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

void CartResizeHandle::setInputs(Inputs inputs)
{
    _inputs = std::move(inputs);
    setAccessibleName(_inputs.semanticLabel);
    setAccessibleDescription(QString::number(std::lround(_inputs.width)));
}

double CartResizeHandle::clamp(double proposed) const
{
    return std::round(std::clamp(proposed, _inputs.minWidth, _inputs.maxWidth));
}

void CartResizeHandle::report(double width)
{
    if (_inputs.onResize)
        _inputs.onResize(width);
}

void CartResizeHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    _dragging = true;
    _startWidth = _inputs.width;
    _lastWidth = _inputs.width;
    _startX = event->globalPosition().x();
    update();
}

void CartResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!_dragging)
        return;
    // The whole distance counts: past a bound the pointer must come back to where the bound was
    // reached before the width moves again.
    const double distance = event->globalPosition().x() - _startX;
    const double proposed = isRtl() ? _startWidth + distance : _startWidth - distance;
    const double width = clamp(proposed);
    if (width == _lastWidth)
        return;
    _lastWidth = width;
    report(width);
}

void CartResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        endDrag();
}

void CartResizeHandle::endDrag()
{
    if (!_dragging)
        return;
    _dragging = false;
    update();
    if (_inputs.onCommit)
        _inputs.onCommit(_lastWidth);
}

void CartResizeHandle::keyPressEvent(QKeyEvent *event)
{
    const double step = isRtl() ? -kKeyStep : kKeyStep;
    double width = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        width = clamp(_inputs.width + step);
        break;
    case Qt::Key_Right:
        width = clamp(_inputs.width - step);
        break;
    case Qt::Key_Home:
        width = _inputs.minWidth;
        break;
    case Qt::Key_End:
        width = _inputs.maxWidth;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
    report(width);
    if (_inputs.onCommit)
        _inputs.onCommit(width);
}

void CartResizeHandle::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    update();
    QWidget::enterEvent(event);
}

void CartResizeHandle::leaveEvent(QEvent *event)
{
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void CartResizeHandle::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void CartResizeHandle::focusOutEvent(QFocusEvent *event)
{
    // A drag that loses the pointer to another window ends where it was.
    endDrag();
    update();
    QWidget::focusOutEvent(event);
}

void CartResizeHandle::paintEvent(QPaintEvent *)
{
    const bool focused = hasFocus();
    if (!focused && !_hovered && !_dragging)
        return;
    QPainter painter(this);
    QColor tint(AppColors::primary);
    tint.setAlphaF(focused ? 0.15 : 0.10);
    painter.fillRect(rect(), tint);
    const QIcon grip = IconView::toIcon(AppIcons::dragIndicator, 12, QColor(AppColors::muted));
    grip.paint(&painter, QRect((width() - 12) / 2, (height() - 12) / 2, 12, 12));
}

} // namespace corvanta
