/*
 * Floats a row of chips, one for each held cart, at the bottom end corner of its parent; a click
 * switches to that cart. Each change of the cart provider throws the chips away and builds them
 * anew, so none of them holds state worth keeping. The rail positions itself, after a rebuild and
 * whenever its parent is resized.
 */
#include "features/pos/widgets/held_carts_rail.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "features/pos/providers/cart_provider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvanta {

HeldCartsRail::HeldCartsRail(CartProvider &cart, const Translator &translator,
                             const FormatContext &format, QWidget *parent)
    : QWidget(parent)
    , _cart(cart)
    , _translator(translator)
    , _format(format)
{
    setObjectName(QStringLiteral("posHeldCartsRail"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (parent)
        parent->installEventFilter(this);
    connect(&_cart, &CartProvider::changed, this, &HeldCartsRail::rebuild);
    rebuild();
}

// Only watches: the event is passed on to the base class, so the parent still handles its own
// resize.
bool HeldCartsRail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void HeldCartsRail::rebuild()
{
    // Hidden while it changes, so that showing it again shows the new chips too.
    hide();
    // takeAt() gives up the layout item but leaves the chip a child of the rail, so both have to
    // be deleted.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<CartSummary> held = _cart.cartSummaries();
    held.removeIf([](const CartSummary &summary) { return summary.isActive; });
    // The rail was hidden above, so returning here leaves it hidden.
    if (held.isEmpty() || _cart.isCounterEmpty())
        return;
    setAccessibleName(_translator.tr(QStringLiteral("pos.heldCarts")));
    for (const CartSummary &summary : held) {
        auto *chip = new QPushButton;
        chip->setObjectName(QStringLiteral("posHeldCart"));
        chip->setProperty("posHeldCart", true);
        chip->setFixedHeight(44);
        chip->setCursor(Qt::PointingHandCursor);
        auto *content = new QHBoxLayout(chip);
        content->setContentsMargins(14, 0, 14, 0);
        content->setSpacing(8);
        // A cart without a label goes by its number, so number 3 reads "#3".
        const QString title =
            summary.label ? *summary.label : u'#' + QString::number(summary.number);
        auto *titleLabel = new QLabel(title);
        titleLabel->setObjectName(QStringLiteral("posHeldCartTitle"));
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->addWidget(titleLabel);
        QString name = title;
        if (summary.itemCount > 0) {
            auto *total = new QLabel(formatTotal(summary.total, _format));
            total->setObjectName(QStringLiteral("posHeldCartTotal"));
            total->setAttribute(Qt::WA_TransparentForMouseEvents);
            content->addWidget(total);
            name += u' ' + total->text();
        }
        chip->setAccessibleName(name);
        // The button has no text of its own and would size itself as empty; the width has to come
        // from the layout inside it.
        chip->setMinimumWidth(content->sizeHint().width());
        const QString id = summary.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { _cart.switchCart(id); });
        layout()->addWidget(chip);
    }
    // Shown first because place() does nothing while the rail is hidden; raised so that sibling
    // widgets do not cover it.
    show();
    raise();
    place();
}

// The size is settled first, as the position is worked out from it. In a host 1000 wide, a rail of
// 300 starts at 700 less the end margin; from right to left, the end is the left edge and the
// margin alone is enough.
void HeldCartsRail::place()
{
    QWidget *host = parentWidget();
    if (!host || isHidden())
        return;
    adjustSize();
    const int x =
        layoutDirection() == Qt::RightToLeft ? kEndMargin : host->width() - kEndMargin - width();
    move(x, host->height() - kBottomMargin - height());
}

} // namespace corvanta
