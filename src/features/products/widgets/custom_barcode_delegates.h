#pragma once

#include <QStyledItemDelegate>

namespace corvanta {

class CustomBarcodesModel;
class Translator;

// The product cell of the custom barcodes table: the name and, for a product's primary barcode,
// the primary chip after it.
class CustomBarcodeNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CustomBarcodeNameDelegate(const Translator &translator, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QString _primary;
};

// A custom barcode as a card on narrow windows: the product name (with the primary chip), the
// barcode in capitals, the label when there is one, the whole price at the top end, and a print
// button across the bottom. Emits the row when that button is clicked.
class CustomBarcodeCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 168;

    CustomBarcodeCardDelegate(const CustomBarcodesModel &model, const Translator &translator,
                              QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the print button of a card in `itemRect` is.
    static QRect buttonRect(const QRect &itemRect);

Q_SIGNALS:
    void triggered(int row);

private:
    const CustomBarcodesModel &_model;
    QString _primary;
    QString _print;
};

} // namespace corvanta
