#include "features/purchases/widgets/purchase_rows.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money_format.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_table_column.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QPainter>
#include <QStandardItemModel>

namespace corvanta {

namespace {

enum Column { vendor, invoice, date, total, paid, status, columnCount };

QString purchaseDateText(const QString &text, const QString &language)
{
    const std::optional<Instant> at = parseShopTimestamp(text);
    return at ? formatShopDateOnly(*at, language) : text;
}

QString vendorOf(const StockPurchase &purchase, const Translator &translator)
{
    const QString name = purchase.vendorName.value_or(QString()).trimmed();
    return name.isEmpty() ? translator.tr(QStringLiteral("purchases.unknownVendor")) : name;
}

} // namespace

QList<AppTableColumn> purchaseColumns(const Translator &translator)
{
    const auto label = [&translator](const char *key) {
        return translator.tr(QString::fromLatin1(key));
    };
    return {{label("purchases.colVendor"), 3, false}, {label("purchases.colInvoice"), 2, false},
            {label("purchases.colDate"), 2, false},   {label("purchases.colTotal"), 2, true},
            {label("purchases.colPaid"), 2, true},    {label("purchases.colStatus"), 2, false}};
}

void fillPurchaseRows(QStandardItemModel &model, const QList<StockPurchase> &purchases,
                      const Translator &translator, const FormatContext &format,
                      const std::function<bool(const QString &)> &isSelected)
{
    model.clear();
    model.setColumnCount(columnCount);
    for (const StockPurchase &purchase : purchases) {
        const bool selected = isSelected(purchase.id);
        QList<QStandardItem *> row;
        const QString texts[columnCount] = {
            vendorOf(purchase, translator),
            purchase.invoiceNumber.value_or(QString()),
            purchaseDateText(purchase.purchaseDate, format.language),
            formatMoney(purchase.totalAmount, format),
            formatMoney(purchase.paidAmount, format),
            translator.tr(QStringLiteral("purchases.status.") + purchase.paymentStatus).toUpper(),
        };
        for (const QString &text : texts) {
            auto *item = new QStandardItem(text);
            item->setData(purchase.id, kPurchaseIdRole);
            item->setData(selected, kPurchaseSelectedRole);
            item->setData(purchase.paymentStatus, kPurchaseStatusRole);
            row.append(item);
        }
        row[status]->setForeground(purchaseStatusColour(purchase.paymentStatus));
        if (selected)
            row[vendor]->setData(Qt::Checked, Qt::CheckStateRole);
        model.appendRow(row);
    }
}

QSize PurchaseCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {300, 84};
}

void PurchaseCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = index.data(kPurchaseSelectedRole).toBool();
    QColor fill(AppColors::primary);
    fill.setAlphaF(0.06f);
    painter->setPen(QColor(selected ? AppColors::primary : AppColors::outline));
    painter->setBrush(selected ? fill : QColor(AppColors::surface));
    painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRect text = option.rect.adjusted(20, 12, -20, -12);
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment end = rtl ? Qt::AlignLeft : Qt::AlignRight;
    const auto cell = [&index](int column) {
        return index.siblingAtColumn(column).data().toString();
    };
    painter->setFont(AppFonts::textFont(15, QFont::DemiBold));
    painter->setPen(QColor(AppColors::text));
    const QRect top(text.left(), text.top(), text.width(), text.height() / 2);
    const QString totalText = cell(total);
    const int room = text.width() - painter->fontMetrics().horizontalAdvance(totalText) - 16;
    painter->drawText(top, start | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(cell(vendor), Qt::ElideRight, room));
    painter->drawText(top, end | Qt::AlignVCenter, totalText);
    const QRect bottom(text.left(), text.center().y(), text.width(), text.height() / 2);
    painter->setFont(AppFonts::textFont(12));
    painter->setPen(QColor(AppColors::muted));
    const QString invoiceText = cell(invoice);
    painter->drawText(bottom, start | Qt::AlignVCenter,
                      invoiceText.isEmpty() ? cell(date) : cell(date) + u" · " + invoiceText);
    painter->setFont(AppFonts::textFont(11, QFont::Bold));
    painter->setPen(purchaseStatusColour(index.data(kPurchaseStatusRole).toString()));
    painter->drawText(bottom, end | Qt::AlignVCenter, cell(status));
    painter->restore();
}

} // namespace corvanta
