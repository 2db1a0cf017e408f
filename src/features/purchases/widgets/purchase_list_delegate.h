#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace corvanta {

class PurchaseListModel;
class Translator;
struct FormatContext;

// One purchase of the list as a card: a purchase tile, or the choice box while purchases are
// chosen for a bulk payment; the vendor with the payment status; the date, invoice and who
// recorded it; the total with what is still due; the notes on up to two lines. A chosen card is
// tinted green. The card is the row's visual rect; the gap to the next card is the rest of the row.
class PurchaseListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PurchaseListDelegate(const PurchaseListModel &model, const Translator &translator,
                         const FormatContext &format, QAbstractItemView *view);

    // The room between two cards, and the card's inner padding, by the window's width.
    void setCompact(bool compact);
    int gap() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int padding() const;
    QStringList noteLines(const QString &notes, int width) const;

    const PurchaseListModel &_model;
    const Translator &_translator;
    const FormatContext &_format;
    QAbstractItemView *_view;
    bool _compact = false;
};

} // namespace corvanta
