/*
 * Paints the newest camera picture and, over it, the marks of the chosen look. The setters store a
 * value and ask for a repaint; all drawing happens in paintEvent, in the order ground, picture,
 * marks. aimWindow works out the window from the box and insets alone, and paintAim reaches it
 * through currentAimWindow, so both give the same place.
 */
#include "core/widgets/scanner/camera_preview.h"

#include "core/theme/app_colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace corvanta {

namespace {

constexpr qreal kAimMaxWidth = 384;
constexpr qreal kAimMaxHeight = 176;
constexpr qreal kCornerLength = 22;

// The four corner marks of `frame`, `inset` inside it.
void paintCorners(QPainter &painter, const QRectF &frame, qreal inset)
{
    const QRectF box = frame.adjusted(inset, inset, -inset, -inset);
    // A third of each side at most, so marks on one side cannot meet: in a box 30 high they shrink
    // from 22 to 10.
    const qreal length = std::min({kCornerLength, box.width() / 3, box.height() / 3});
    QPainterPath marks;
    marks.moveTo(box.left(), box.top() + length);
    marks.lineTo(box.topLeft());
    marks.lineTo(box.left() + length, box.top());
    marks.moveTo(box.right() - length, box.top());
    marks.lineTo(box.topRight());
    marks.lineTo(box.right(), box.top() + length);
    marks.moveTo(box.right(), box.bottom() - length);
    marks.lineTo(box.bottomRight());
    marks.lineTo(box.right() - length, box.bottom());
    marks.moveTo(box.left() + length, box.bottom());
    marks.lineTo(box.bottomLeft());
    marks.lineTo(box.left(), box.bottom() - length);
    painter.drawPath(marks);
}

} // namespace

// A 400 × 300 box without insets gives a width of 0.78 × 400 = 312 and a height of 255 cut to 176,
// placed at (44, 62). Insets larger than the box leave height 0 or a negative width; such a window
// counts as empty and paintAim skips it.
QRectF aimWindow(const QRectF &box, const QMarginsF &insets)
{
    const QRectF area = box.marginsRemoved(insets);
    const qreal width = std::min(0.78 * area.width(), kAimMaxWidth);
    const qreal height = std::max(0.0, std::min(0.85 * area.height(), kAimMaxHeight));
    return {area.center().x() - width / 2, area.center().y() - height / 2, width, height};
}

CameraPreview::CameraPreview(Look look, QWidget *parent)
    : QWidget(parent)
    , _look(look)
{
    setObjectName(QStringLiteral("cameraPreview"));
    // Promises Qt that every pixel gets painted, which the first fillRect of paintEvent keeps even
    // before a picture has come.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CameraPreview::setPicture(const QImage &picture)
{
    _picture = picture;
    update();
}

void CameraPreview::setAimInsets(const QMargins &insets)
{
    if (insets == _aimInsets)
        return;
    _aimInsets = insets;
    update();
}

void CameraPreview::setAiming(bool aiming)
{
    if (aiming == _aiming)
        return;
    _aiming = aiming;
    update();
}

QRectF CameraPreview::currentAimWindow() const
{
    return aimWindow(QRectF(rect()), QMarginsF(_aimInsets));
}

void CameraPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(_look == Look::bare ? AppColors::Scanner::panel
                                                        : AppColors::Scanner::ground));
    if (!_picture.isNull()) {
        // Cover: the picture fills the box and what sticks out is cut off.
        const QSizeF shown =
            QSizeF(_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // A 640 × 480 picture in a 400 × 200 box grows to 400 × 300, so it starts at y = -50 and
        // loses 50 at the top and bottom.
        const QRectF target((width() - shown.width()) / 2, (height() - shown.height()) / 2,
                            shown.width(), shown.height());
        // Unsmoothed: the picture changes thirty times a second on the UI thread.
        painter.drawImage(target, _picture);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (_look == Look::strip)
        paintStripMarks(painter);
    else if (_aiming)
        paintAim(painter);
}

void CameraPreview::paintStripMarks(QPainter &painter)
{
    const QColor ground(AppColors::Scanner::ground);
    // At a width of 400 the darkening fades out by x = 80 and sets in again from x = 320.
    QLinearGradient sides(0, 0, width(), 0);
    sides.setColorAt(0, withAlpha(ground, 140));
    sides.setColorAt(0.2, withAlpha(ground, 0));
    sides.setColorAt(0.8, withAlpha(ground, 0));
    sides.setColorAt(1, withAlpha(ground, 140));
    painter.fillRect(rect(), sides);
    painter.setPen(QPen(QColor(AppColors::primary), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    paintCorners(painter, QRectF(rect()), 12);
}

void CameraPreview::paintAim(QPainter &painter)
{
    const QRectF window = currentAimWindow();
    if (window.isEmpty())
        return;
    QPainterPath scrim;
    scrim.addRect(QRectF(rect()));
    QPainterPath hole;
    hole.addRoundedRect(window, 16, 16);
    // Cutting the window out of the scrim dims the surroundings and leaves the picture inside at
    // full brightness.
    painter.fillPath(scrim.subtracted(hole), withAlpha(QColor(AppColors::Scanner::ground), 140));
    painter.setPen(QPen(QColor(AppColors::Scanner::mark), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    paintCorners(painter, window, 0);
    // Rests 12 below the top edge, or halfway down when the window is under 24 high.
    const qreal y = window.top() + std::min(12.0, window.height() / 2);
    painter.setPen(QPen(QColor(AppColors::blue500), 2));
    painter.drawLine(QPointF(window.left() + 16, y), QPointF(window.right() - 16, y));
}

} // namespace corvanta
