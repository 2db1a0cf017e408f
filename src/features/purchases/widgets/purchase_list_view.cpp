/*
 * Shows the purchase cards at full height and leaves the scrolling to the page around it. After a
 * layout, updateGeometries compares the content's height with the last one and, if it differs, has
 * the parent layout ask sizeHint again. The delegate supplies the gap that visualRect takes off a
 * row.
 */
#include "features/purchases/widgets/purchase_list_view.h"

#include "features/purchases/widgets/purchase_list_delegate.h"

namespace corvanta {

PurchaseListView::PurchaseListView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("purchasesList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setResizeMode(QListView::Adjust);
    // Fixed makes the height follow sizeHint exactly, while Ignored lets the page set the width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    viewport()->setAttribute(Qt::WA_Hover);
}

void PurchaseListView::setCardDelegate(PurchaseListDelegate *delegate)
{
    _cards = delegate;
    setItemDelegate(delegate);
}

QSize PurchaseListView::sizeHint() const
{
    return {QListView::sizeHint().width(), std::max(0, contentsSize().height())};
}

QRect PurchaseListView::visualRect(const QModelIndex &index) const
{
    const QRect row = QListView::visualRect(index);
    // Without a delegate the gap is unknown, and an empty rect has no card to trim.
    if (!_cards || row.isEmpty())
        return row;
    return row.adjusted(0, 0, 0, -_cards->gap());
}

void PurchaseListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QList<int> &roles)
{
    QListView::dataChanged(topLeft, bottomRight, roles);
    // A changed purchase may have notes of another length, so another height.
    scheduleDelayedItemsLayout();
}

void PurchaseListView::updateGeometries()
{
    QListView::updateGeometries();
    // The cards were laid out anew: the page gives the list their height.
    if (contentsSize().height() != _fittedHeight) {
        // Stored before asking, so that the resize that follows finds the same height and the
        // exchange ends.
        _fittedHeight = contentsSize().height();
        updateGeometry();
    }
}

} // namespace corvanta
