/*
 * Turns drags, keys and requests from assistive technology into widths for the cart column. It
 * resizes nothing itself: a width goes out through onResize, onCommit follows when the change is
 * complete, and the owner brings the width in force back through setInputs. A drag measures from
 * the width at the press, while keys step from the last width handed in, so key steps add up only
 * if the owner returns the new width.
 */
#include "features/pos/widgets/cart_resize_handle.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace corvanta {

namespace {

// Assistive technology meets the handle as a slider over the cart's width; setting its value
// resizes the column as a key would.
class HandleAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit HandleAccessible(CartResizeHandle *handle)
        : QAccessibleWidget(handle, QAccessible::Slider)
    {}

    // The base class does not offer the value interface, so without this the slider would have no
    // value to read or set. The cast to the second base must come before the conversion to a void
    // pointer, as it adjusts the address.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString::number(currentValue().toInt());
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return int(std::lround(handle()->inputs().width)); }
    void setCurrentValue(const QVariant &value) override { handle()->setWidthTo(value.toDouble()); }
    QVariant maximumValue() const override { return handle()->inputs().maxWidth; }
    QVariant minimumValue() const override { return handle()->inputs().minWidth; }
    QVariant minimumStepSize() const override { return CartResizeHandle::kKeyStep; }

private:
    CartResizeHandle *handle() const { return static_cast<CartResizeHandle *>(widget()); }
};

// Qt asks the installed factories about objects of other kinds too; null leaves those to the next
// factory.
QAccessibleInterface *handleAccessible(const QString &, QObject *object)
{
    if (auto *handle = qobject_cast<CartResizeHandle *>(object))
        return new HandleAccessible(handle);
    return nullptr;
}

} // namespace

CartResizeHandle::CartResizeHandle(QWidget *parent)
    : QWidget(parent)
{
    // The static initialiser runs once per process, at the first handle, before Qt can ask for
    // that handle's interface.
    static const bool installed = [] {
        QAccessible::installFactory(handleAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("posCartResizeHandle"));
    setFixedWidth(kWidth);
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

void CartResizeHandle::setInputs(Inputs inputs)
{
    const long shownBefore = std::lround(_inputs.width);
    _inputs = std::move(inputs);
    setAccessibleName(_inputs.semanticLabel);
    // Compares whole pixels, the unit currentValue reports: 320.2 to 320.4 is silent, 320.4 to
    // 320.6 announces 321. The new inputs are already stored by now, since currentValue reads
    // them.
    if (std::lround(_inputs.width) != shownBefore && QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, int(std::lround(_inputs.width)));
        QAccessible::updateAccessibility(&change);
    }
}

void CartResizeHandle::setWidthTo(double proposed)
{
    const double width = clamp(proposed);
    report(width);
    if (_inputs.onCommit)
        _inputs.onCommit(width);
}

double CartResizeHandle::clamp(double proposed) const
{
    // std::clamp needs minWidth to be no greater than maxWidth. With bounds of 280 and 480, 500
    // gives 480 and 333.6 gives 334.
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
    // Global, because the handle can shift as the column is resized and local positions would
    // shift with it.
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
    // Moving left widens the cart, or narrows it when isRtl() holds. From 360, a pointer 40 to the
    // left proposes 400, or 320 in the mirrored case.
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
    // Cleared before the callback, so that a loss of focus during onCommit finds no drag and the
    // width is committed once.
    _dragging = false;
    update();
    if (_inputs.onCommit)
        _inputs.onCommit(_lastWidth);
}

void CartResizeHandle::keyPressEvent(QKeyEvent *event)
{
    // The arrows move the edge the way they point, as a drag does; Home and End mean narrowest and
    // widest in either direction.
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
    // endDrag repaints just when a drag was on, and the focus tint has to go in any case.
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
    // Centres the 12-pixel grip: in a handle 20 by 100 it starts at 4, 44.
    grip.paint(&painter, QRect((width() - 12) / 2, (height() - 12) / 2, 12, 12));
}

} // namespace corvanta
