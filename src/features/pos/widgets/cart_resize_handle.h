#pragma once

#include <QWidget>

#include <functional>

namespace corvanta {

// The strip between the products and a resizable cart column. It turns drags and keys into
// widths within its bounds and reports them: `onResize` for every visible change, `onCommit` for
// the width to keep. It lays out nothing and stores nothing. Assistive technology sees a slider
// whose value is the width.
class CartResizeHandle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 8;
    static constexpr int kKeyStep = 24;

    struct Inputs
    {
        double width = 0;
        double minWidth = 0;
        double maxWidth = 0;
        std::function<void(double)> onResize;
        std::function<void(double)> onCommit;
        QString semanticLabel;
    };

    explicit CartResizeHandle(QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return _inputs; }
    bool isDragging() const { return _dragging; }
    // A width asked for from outside a gesture (assistive technology): clamped, then reported
    // and kept like a key step.
    void setWidthTo(double proposed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double clamp(double proposed) const;
    bool isRtl() const { return layoutDirection() == Qt::RightToLeft; }
    void endDrag();
    void report(double width);

    Inputs _inputs;
    bool _hovered = false;
    bool _dragging = false;
    double _startWidth = 0;
    double _startX = 0;
    double _lastWidth = 0;
};

} // namespace corvanta
