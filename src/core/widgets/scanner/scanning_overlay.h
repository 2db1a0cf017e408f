#pragma once

#include "core/widgets/scanner/screen_layer.h"

namespace corvanta {

class Translator;

// Says that a keyboard-wedge scan is arriving. While it shows it takes every touch, so nothing
// below can be tapped.
class ScanningOverlay : public ScreenLayer
{
    Q_OBJECT

public:
    ScanningOverlay(const Translator &translator, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace corvanta
