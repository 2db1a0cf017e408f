#pragma once

#include <QWidget>

namespace corvanta {

// A layer laid over its parent's whole area that follows the parent's size: the notices a
// screen puts on top of itself.
class ScreenLayer : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenLayer(QWidget *parent);

    // Shows the layer over everything else of the parent, or hides it.
    void setShown(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace corvanta
