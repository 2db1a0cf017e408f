#pragma once

#include <QListView>

namespace corvanta {

class PurchaseListDelegate;

// The purchase cards as one block of the page: as tall as all its cards, so that the page
// scrolls and the list never scrolls on its own. A row's visual rect is its card, without the
// gap under it, so that the keyboard frame outlines the card.
class PurchaseListView : public QListView
{
    Q_OBJECT
public:
    explicit PurchaseListView(QWidget *parent = nullptr);

    void setCardDelegate(PurchaseListDelegate *delegate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QRect visualRect(const QModelIndex &index) const override;

protected:
    void updateGeometries() override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles) override;

private:
    PurchaseListDelegate *_cards = nullptr;
    int _fittedHeight = -1;
};

} // namespace corvanta
