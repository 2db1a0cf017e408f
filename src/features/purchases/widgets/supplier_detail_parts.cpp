/*
 * Builds the rows, figures and empty notice for a supplier's purchases and products. Each function
 * makes a new widget without a parent from the values it is given and keeps no state, so a changed
 * selection or purchase calls for a new row. The three kinds of row share a tappable card, and the
 * two for purchases also share a line with the date and the status. Taps go out through the
 * caller's callbacks, which do the selecting and opening.
 */
#include "features/purchases/widgets/supplier_detail_parts.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/tap_card.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// QLabel guesses by default whether a text is rich. Plain text makes a name or invoice number with
// a tag such as <b> in it show as typed. All labels made here go through this function for that
// reason.
QLabel *supplierPartLabel(const QString &text, const char *objectName = nullptr)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// The date as the shop reads it; a text that is no date is shown as it came.
QString supplierPurchaseDate(const StockPurchase &purchase, const FormatContext &format)
{
    const std::optional<Instant> at = parseShopTimestamp(purchase.purchaseDate);
    return at ? formatShopDateOnly(*at, format.language) : purchase.purchaseDate;
}

// A missing and an empty invoice number both give an empty text, which callers test to leave the
// part out. "A-17" becomes "#A-17".
QString invoiceTag(const StockPurchase &purchase)
{
    const QString invoice = purchase.invoiceNumber.value_or(QString());
    return invoice.isEmpty() ? QString() : QStringLiteral("#") + invoice;
}

TapCard *supplierTabRow(const std::function<void()> &onTap, bool selected, const char *tint)
{
    auto *row = new TapCard(onTap);
    // A custom widget does not paint the background of its style sheet unless this attribute is
    // set.
    row->setAttribute(Qt::WA_StyledBackground);
    // The two properties are there for the style sheet to match, and they are set before the row
    // is first shown. The selection is fixed at this point, so a row does not change its look by
    // itself.
    row->setProperty("supplierTabRow", QString::fromLatin1(tint));
    row->setProperty("selected", selected);
    return row;
}

QWidget *dateAndStatus(const Translator &translator, const FormatContext &format,
                       const StockPurchase &purchase)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel *date = supplierPartLabel(supplierPurchaseDate(purchase, format));
    date->setProperty("textStyle", QStringLiteral("titleSmall"));
    row->addWidget(date);
    row->addWidget(purchaseStatusBadge(translator, purchase.paymentStatus));
    // The stretch takes the spare width, so the badge stays next to the date instead of drifting
    // to the far edge.
    row->addStretch();
    return line;
}

QCheckBox *rowCheck(const Translator &translator, const QString &objectName, bool selected,
                    const std::function<void()> &toggle, const char *selectKey,
                    const char *deselectKey)
{
    auto *check = new QCheckBox;
    check->setObjectName(objectName);
    check->setChecked(selected);
    // The name tells what a tap would do, so a selected row is named from the deselect key. The
    // two keys go together: a caller gives both or neither.
    if (selectKey)
        check->setAccessibleName(
            translator.tr(QString::fromLatin1(selected ? deselectKey : selectKey)));
    // Connected after setChecked(), so that showing the initial state does not count as a tap. The
    // callback is not told the new state and has to flip the selection itself. It is captured by
    // value, because the reference passed in may end with this call.
    QObject::connect(check, &QCheckBox::toggled, check, [toggle] { toggle(); });
    return check;
}

} // namespace

QWidget *supplierEmptyLine(char16_t icon, const QString &text)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("supplierEmptyLine"));
    card->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 28, 16, 28);
    column->setSpacing(8);
    // A faint copy of the muted colour keeps the large icon behind the text in weight.
    QColor faint(AppColors::muted);
    faint.setAlphaF(0.35f);
    column->addWidget(new IconView(icon, 40, faint), 0, Qt::AlignHCenter);
    QLabel *line = supplierPartLabel(text);
    line->setProperty("muted", true);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    return card;
}

// The object name goes to the figure and not to the whole block, so a lookup by that name finds
// the label with the value.
QWidget *supplierStat(const QString &label, const QString &value, const QString &objectName)
{
    auto *stat = new QWidget;
    auto *column = new QVBoxLayout(stat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *caption = supplierPartLabel(label.toUpper());
    caption->setProperty("authFieldLabel", true);
    caption->setWordWrap(true);
    column->addWidget(caption);
    QLabel *figure = supplierPartLabel(value);
    // The name has to differ between the figures of one page, or a lookup finds just one of them.
    figure->setObjectName(objectName);
    figure->setProperty("textStyle", QStringLiteral("titleMedium"));
    figure->setWordWrap(true);
    column->addWidget(figure);
    return stat;
}

QWidget *supplierDueRow(const Translator &translator, const FormatContext &format,
                        const StockPurchase &purchase, bool selected,
                        const std::function<void()> &toggle, const std::function<void()> &open)
{
    // A tap on the card toggles the selection, just as its checkbox does, so opening the purchase
    // needs a button of its own.
    TapCard *row = supplierTabRow(toggle, selected, "due");
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    line->addWidget(rowCheck(translator, QStringLiteral("dueSelect_") + purchase.id, selected,
                             toggle, "purchases.selectOne", "purchases.deselectOne"));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(dateAndStatus(translator, format, purchase));
    // With an invoice the line reads "#A-17 · " and then the total; without one it is the total
    // alone, with no separator.
    QStringList second;
    if (const QString invoice = invoiceTag(purchase); !invoice.isEmpty())
        second.append(invoice);
    second.append(formatTotal(purchase.totalAmount, format));
    QLabel *detail = supplierPartLabel(second.join(QStringLiteral(" · ")));
    detail->setProperty("muted", true);
    texts->addWidget(detail);
    // The texts take all the spare width, which keeps the amounts and the button at the trailing
    // edge.
    line->addLayout(texts, 1);
    auto *owed = new QVBoxLayout;
    owed->setSpacing(2);
    QLabel *caption = supplierPartLabel(translator.tr(QStringLiteral("purchases.due")).toUpper());
    caption->setProperty("authFieldLabel", true);
    // Trailing alignment is the right side in a left-to-right layout and is mirrored in a
    // right-to-left one.
    owed->addWidget(caption, 0, Qt::AlignTrailing);
    // This is what is still owed, while the total of the purchase stands in the detail line.
    QLabel *amount = supplierPartLabel(formatTotal(purchase.outstanding(), format));
    amount->setObjectName(QStringLiteral("dueOwed_") + purchase.id);
    amount->setProperty("movement", QStringLiteral("out"));
    owed->addWidget(amount, 0, Qt::AlignTrailing);
    line->addLayout(owed);
    auto *openButton = new QToolButton;
    // The history row uses the same name for the card itself: in both lists it belongs to the part
    // that opens the purchase. The two rows of one purchase therefore share a name if they are on
    // the same page.
    openButton->setObjectName(QStringLiteral("supplierPurchase_") + purchase.id);
    openButton->setToolTip(translator.tr(QStringLiteral("suppliers.openPurchase")));
    openButton->setAccessibleName(openButton->toolTip());
    openButton->setIcon(IconView::toIcon(AppIcons::receiptLong, 18, QColor(AppColors::muted)));
    // The callback is copied into the connection, as the button lives on after the reference
    // passed in may have ended.
    QObject::connect(openButton, &QToolButton::clicked, openButton, [open] { open(); });
    line->addWidget(openButton);
    return row;
}

QWidget *supplierHistoryRow(const Translator &translator, const FormatContext &format,
                            const StockPurchase &purchase, const std::function<void()> &open)
{
    // History rows are not selectable, so they are never marked as selected, and a tap on the card
    // opens the purchase.
    TapCard *row = supplierTabRow(open, false, "history");
    row->setObjectName(QStringLiteral("supplierPurchase_") + purchase.id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(dateAndStatus(translator, format, purchase));
    // The label is left out altogether when there is no invoice, so the row has no empty second
    // line.
    if (const QString invoice = invoiceTag(purchase); !invoice.isEmpty()) {
        QLabel *number = supplierPartLabel(invoice);
        number->setProperty("muted", true);
        texts->addWidget(number);
    }
    line->addLayout(texts, 1);
    auto *amounts = new QVBoxLayout;
    amounts->setSpacing(2);
    QLabel *total = supplierPartLabel(formatTotal(purchase.totalAmount, format));
    total->setProperty("textStyle", QStringLiteral("titleSmall"));
    amounts->addWidget(total, 0, Qt::AlignTrailing);
    // A settled purchase, with 0 outstanding, shows its total alone. Nor does an amount below 0
    // get a due line.
    if (purchase.outstanding() > 0) {
        QLabel *owed =
            supplierPartLabel(translator.tr(QStringLiteral("purchases.due")) +
                              QStringLiteral(": ") + formatTotal(purchase.outstanding(), format));
        owed->setProperty("movement", QStringLiteral("out"));
        amounts->addWidget(owed, 0, Qt::AlignTrailing);
    }
    line->addLayout(amounts);
    return row;
}

// Selection works as in the due row, through the card or its checkbox, but there is nothing to
// open from here.
QWidget *supplierProductRow(const Translator &translator, const FormatContext &format,
                            const SupplierProduct &product, bool selected,
                            const std::function<void()> &toggle)
{
    TapCard *row = supplierTabRow(toggle, selected, "product");
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    // The product's id goes into the object names, which keeps rows apart even when two products
    // have the same name.
    line->addWidget(rowCheck(translator, QStringLiteral("supplierProduct_") + product.productId,
                             selected, toggle, nullptr, nullptr));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = supplierPartLabel(product.productName);
    name->setProperty("textStyle", QStringLiteral("titleSmall"));
    texts->addWidget(name);
    // The count goes into the translation as a formatted text, so the digits follow the shop's
    // number format.
    QString bought = translator.trParams(
        QStringLiteral("suppliers.boughtTimes"),
        {{QStringLiteral("count"), formatNumber(double(product.timesBought), format)}});
    // A date that cannot be read is left out here, unlike in supplierPurchaseDate(), which shows
    // the raw text: the count still makes a full line without it.
    if (const std::optional<Instant> at = parseShopTimestamp(product.lastPurchasedAt))
        bought += QStringLiteral(" · ") + formatShopDateOnly(*at, format.language);
    QLabel *detail = supplierPartLabel(bought);
    detail->setObjectName(QStringLiteral("supplierProductBought_") + product.productId);
    detail->setProperty("muted", true);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    auto *cost = new QVBoxLayout;
    cost->setSpacing(2);
    QLabel *caption =
        supplierPartLabel(translator.tr(QStringLiteral("suppliers.lastCost")).toUpper());
    caption->setProperty("authFieldLabel", true);
    cost->addWidget(caption, 0, Qt::AlignTrailing);
    // The cost of one unit at the last purchase, not a sum over the times bought.
    QLabel *amount = supplierPartLabel(formatMoney(product.lastUnitCost, format));
    amount->setProperty("textStyle", QStringLiteral("titleSmall"));
    cost->addWidget(amount, 0, Qt::AlignTrailing);
    line->addLayout(cost);
    return row;
}

} // namespace corvanta
