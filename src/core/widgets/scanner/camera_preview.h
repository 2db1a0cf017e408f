#pragma once

#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QWidget>

namespace corvanta {

// The aiming window of the bare scanner in `box`: centred in the box less `insets`, at most
// 384 × 176 and 78 % × 85 % of that area.
QRectF aimWindow(const QRectF &box, const QMarginsF &insets);

// The camera picture filling its box with cropping, and what is painted over it: in the card's
// strip the corner brackets and a darkening towards the edges; in bare mode the aiming window
// with its scan line, while aiming is on. Motion is off, so the scan line rests near the top of
// the window.
class CameraPreview : public QWidget
{
    Q_OBJECT

public:
    enum class Look { strip, bare };

    explicit CameraPreview(Look look, QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void setAimInsets(const QMargins &insets);
    void setAiming(bool aiming);

    bool aiming() const { return _aiming; }
    QRectF currentAimWindow() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintStripMarks(QPainter &painter);
    void paintAim(QPainter &painter);

    Look _look;
    QImage _picture;
    QMargins _aimInsets;
    bool _aiming = false;
};

} // namespace corvanta
