/*
 * Passes size questions on to the layout, which must therefore be set before the button is
 * measured.
 */
#include "features/printers/widgets/laid_out_button.h"

#include <QLayout>
#include <QStyleOption>
#include <QStylePainter>

namespace corvanta {

QSize LaidOutButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize LaidOutButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool LaidOutButton::hasHeightForWidth() const
{
    return true;
}

int LaidOutButton::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void LaidOutButton::paintEvent(QPaintEvent *)
{
    // Carries the widget's state and rectangle, from which the style paints the style sheet's
    // background and border.
    QStyleOption option;
    option.initFrom(this);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_Widget, option);
}

} // namespace corvanta
