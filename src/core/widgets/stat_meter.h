#pragma once

#include "core/widgets/stat_tone.h"

#include <QWidget>

namespace corvanta {

// A thin progress bar in a tone's accent, filled from the start edge.
class StatMeter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 6;

    StatMeter(int value, int max, const StatTone &tone, QWidget *parent = nullptr);

    // value / max within 0..1; 0 when max is below 1.
    static double fraction(int value, int max);
    double fraction() const { return fraction(_value, _max); }
    void setValue(int value, int max);
    void setTone(const StatTone &tone);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _value;
    int _max;
    QColor _accent;
};

} // namespace corvanta
