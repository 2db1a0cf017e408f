#pragma once

#include "core/widgets/stat_tone.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace corvanta {

class WindowSize;

// One small figure of a strip.
struct StatStripCell
{
    char16_t icon = 0;
    StatTone tone = StatTone::blue;
    QString label;
    QString value;
};

// A white panel of small figures in a grid: all in one row on large windows, two per row below.
class StatStrip : public QWidget
{
    Q_OBJECT
public:
    explicit StatStrip(QList<StatStripCell> cells, QWidget *parent = nullptr);

    int columns() const { return _columns; }
    int rows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build(int windowWidth);
    QWidget *cellView(const StatStripCell &cell) const;

    QList<StatStripCell> _cells;
    WindowSize *_window;
    int _columns = 0;
    int _slotHeight = 0;
};

} // namespace corvanta
