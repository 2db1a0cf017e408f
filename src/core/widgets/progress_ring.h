#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace corvanta {

// The small ring that tells the user something is under way. Motion is off in the whole
// program, so it stands still: three quarters of a circle.
class ProgressRing : public QWidget
{
    Q_OBJECT

public:
    ProgressRing(int diameter, qreal strokeWidth, QColor colour, QWidget *parent = nullptr);

    QColor colour() const { return _colour; }

    // The same ring as an icon, for a busy button.
    static QIcon toIcon(int diameter, qreal strokeWidth, QColor colour);

    QSize sizeHint() const override { return {_diameter, _diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _diameter;
    qreal _strokeWidth;
    QColor _colour;
};

} // namespace corvanta
