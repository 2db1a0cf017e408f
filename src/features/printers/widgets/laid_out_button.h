#pragma once

#include <QAbstractButton>

namespace corvanta {

// A button made of parts in a layout: it takes the size its layout asks for, at every width, and
// the style sheet draws its border and tint under the parts, which draw themselves.
class LaidOutButton : public QAbstractButton
{
    Q_OBJECT

public:
    using QAbstractButton::QAbstractButton;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvanta
