#pragma once

#include <QGraphicsEffect>
#include <QList>

namespace corvanta {

// The 4×5 colour matrix (rows red, green, blue, alpha; columns red, green, blue, alpha, offset)
// that keeps `saturation` of each colour and takes the rest from the luminance.
QList<double> saturationMatrix(double saturation);

// Draws its widget through saturationMatrix: how a voided record greys out while keeping a trace
// of its colours.
class DesaturateEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit DesaturateEffect(double saturation, QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;

private:
    QList<double> _matrix;
};

} // namespace corvanta
