/*
 * Draws one product as a wide button in a picker: name over details on the left, price and check
 * mark on the right. The content is child widgets in a layout on the button itself, so they let
 * the mouse through and the size hints are taken from that layout. An excluded product gives a
 * disabled, dimmed tile without a check mark.
 */
#include "features/promotions/widgets/promo_pick_tile.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/picker_check.h"
#include "domain/product.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLabel *promoPickLabel(const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    // Without this the label would be the widget under the pointer, and the button would miss
    // hovering over it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

PromoPickTile::PromoPickTile(const Product &product, bool selected, bool excluded,
                             const Translator &translator, const FormatContext &format,
                             QWidget *parent)
    : QPushButton(parent)
    , _selected(selected && !excluded)
{
    setProperty("promoPickTile", true);
    setProperty("selected", _selected);
    setCursor(excluded ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setEnabled(!excluded);

    auto *name = new ElidedLabel(product.name);
    name->setObjectName(QStringLiteral("promoPickName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *details = new QHBoxLayout;
    details->setSpacing(6);
    if (!product.sku.isEmpty())
        details->addWidget(promoPickLabel(QStringLiteral("promoPickSku"), product.sku.toUpper()));
    details->addWidget(promoPickLabel(QStringLiteral("promoPickStock"),
                                      formatNumber(product.stock, format) + u' ' + product.unit));
    // One badge at most, and the promotion comes first: an excluded product that has a promotion
    // price shows the promotion badge, not the already-added one. The promotion badge alone does
    // not disable the tile.
    if (product.promoPrice) {
        auto *badge = promoPickLabel(QStringLiteral("promoPickBadge"),
                                     translator.tr(QStringLiteral("promo.onPromoBadge")));
        badge->setProperty("tone", QStringLiteral("rose"));
        details->addWidget(badge);
    } else if (excluded) {
        auto *badge = promoPickLabel(QStringLiteral("promoPickBadge"),
                                     translator.tr(QStringLiteral("purchases.alreadyAdded")));
        badge->setProperty("tone", QStringLiteral("blue"));
        details->addWidget(badge);
    }
    // Takes up the spare width, so the details stay together at the leading edge.
    details->addStretch(1);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(name);
    lines->addLayout(details);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    // The only stretch in the row: the text column takes the width that the price and the check
    // mark leave over.
    row->addLayout(lines, 1);
    row->addWidget(promoPickLabel(QStringLiteral("promoPickPrice"),
                                  formatMoney(product.sellingPrice, format)));
    if (!excluded) {
        auto *check = new PickerCheck(_selected);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(check);
    } else {
        // The effect fades the whole tile with its children to 60 percent; setGraphicsEffect makes
        // the tile its owner.
        auto *dimmed = new QGraphicsOpacityEffect(this);
        dimmed->setOpacity(0.6);
        setGraphicsEffect(dimmed);
    }
}

QSize PromoPickTile::sizeHint() const
{
    // A push button measures its own text and icon, which are not set here, and not a layout
    // placed on it. The larger value is taken for width and height separately: a layout of 300 by
    // 52 and a button of 80 by 60 give 300 by 60.
    return layout()->sizeHint().expandedTo(QPushButton::sizeHint());
}

QSize PromoPickTile::minimumSizeHint() const
{
    // Same rule for the lower limit, so that a narrow picker cannot squeeze the tile below what
    // its layout needs.
    return layout()->minimumSize().expandedTo(QPushButton::minimumSizeHint());
}

} // namespace corvanta
