#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace corvanta {

// A figure on one line: the value in the heavy display face and, after a space, the unit smaller
// and lighter. A figure too wide for its room is scaled down as a whole, anchored at the start
// edge, rather than wrapped or cut.
class StatFigure : public QWidget
{
    Q_OBJECT
public:
    StatFigure(const QString &value, int pixelSize, QColor colour,
               std::optional<QString> unit = std::nullopt, QWidget *parent = nullptr);

    QString value() const { return _value; }
    void setValue(const QString &value);
    QColor colour() const { return _colour; }
    void setColour(QColor colour);
    void setUnit(const std::optional<QString> &unit);
    // The factor the figure is drawn at in its current width (1 when it fits).
    double scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nameForReaders();
    QFont valueFont() const;
    QFont unitFont() const;
    QString unitText() const;

    QString _value;
    int _pixelSize;
    QColor _colour;
    std::optional<QString> _unit;
};

} // namespace corvanta
