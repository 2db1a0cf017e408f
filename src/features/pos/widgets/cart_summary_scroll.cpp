#include "features/pos/widgets/cart_summary_scroll.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

CartSummaryScroll::CartSummaryScroll(QWidget *money, QWidget *payRow, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("posCartSummaryScroll"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("posCartSummaryContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(money);
    column->addWidget(payRow);
    setWidget(content);
    content->installEventFilter(this);
}

void CartSummaryScroll::setRoom(int room)
{
    _room = std::max(0, room);
    fit();
}

bool CartSummaryScroll::eventFilter(QObject *watched, QEvent *event)
{
    // A row shown or hidden inside the money asks for a new layout: its height is taken anew.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        fit();
    return QScrollArea::eventFilter(watched, event);
}

void CartSummaryScroll::fit()
{
    // As the scroll area measures the money: its least height at the full width, without a
    // scroll bar.
    const QWidget *money = widget();
    int height = std::max(money->sizeHint().height(), money->minimumSizeHint().height());
    if (money->hasHeightForWidth())
        height = std::max(height, money->heightForWidth(maximumViewportSize().width()));
    // With the scroll area's own frame around it.
    height += size().height() - maximumViewportSize().height();
    setMaximumHeight(_room);
    setMinimumHeight(std::min(height, _room));
}

} // namespace corvanta
