/*
 * Draws one product as a push button with its own layout: name and facts on the left, cost on the
 * right, and a check at the end where ticking applies. The state given at construction decides the
 * look and whether the tile reacts; there is no setter, so the picker makes a new tile when the
 * state changes.
 */
#include "features/purchases/widgets/product_picker_tile.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/picker_check.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr double kTakenTileOpacity = 0.6;

// Plain text keeps markup in a product's name or SKU from being rendered, and letting the mouse
// through makes a click on the label reach the button beneath.
QLabel *tileText(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ProductPickerTile::ProductPickerTile(const Product &product, State state,
                                     const Translator &translator, const FormatContext &format,
                                     QWidget *parent)
    : QPushButton(parent)
    , _product(product)
    , _state(state)
{
    setObjectName(QStringLiteral("pickProduct_") + product.id);
    setProperty("purchasePickTile", true);
    // The current product and a ticked one share the same mark; a missing selected counts as not
    // ticked.
    const bool marked = state.current || state.selected.value_or(false);
    setProperty("marked", marked);
    // The current product is taken as well, but is styled as marked and left undimmed.
    setProperty("taken", state.taken && !state.current);
    setCursor(state.taken ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (state.taken) {
        // On the form already: it stays readable but is no choice.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    if (state.taken && !state.current) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(kTakenTileOpacity);
        setGraphicsEffect(dim);
    }

    auto *name = new ElidedLabel(product.name, 1, this);
    name->setObjectName(QStringLiteral("pickTileName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(6);
    // The chip joins the SKU and the stock, such as "AB-1 · 5 pcs"; without a SKU only the stock
    // stands there, with no separator.
    QStringList chip;
    if (!product.sku.isEmpty())
        chip << product.sku.toUpper();
    chip << formatNumber(product.stock, format) + u' ' + product.unit;
    facts->addWidget(
        tileText(QStringLiteral("pickTileChip"), chip.join(QStringLiteral(" · ")), this));
    if (state.taken) {
        auto *tick = new IconView(AppIcons::check, 14, QColor(AppColors::success), this);
        tick->setAttribute(Qt::WA_TransparentForMouseEvents);
        facts->addWidget(tick);
        facts->addWidget(tileText(QStringLiteral("pickTileAdded"),
                                  translator.tr(QStringLiteral("purchases.alreadyAdded")), this));
    }
    facts->addStretch(1);
    auto *identity = new QVBoxLayout;
    identity->setSpacing(4);
    identity->addWidget(name);
    identity->addLayout(facts);

    auto *cost = new QVBoxLayout;
    cost->setSpacing(2);
    auto *costLabel = tileText(QStringLiteral("pickTileCostLabel"),
                               translator.tr(QStringLiteral("purchases.cost")).toUpper(), this);
    costLabel->setAlignment(Qt::AlignTrailing);
    auto *costValue =
        tileText(QStringLiteral("pickTileCost"), formatMoney(product.costPrice, format), this);
    costValue->setAlignment(Qt::AlignTrailing);
    cost->addWidget(costLabel);
    cost->addWidget(costValue);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addLayout(identity, 1);
    row->addLayout(cost);
    // The check appears only when selected has a value, ticked or not, and never on a taken tile,
    // which shows the added note instead.
    if (state.selected && !state.taken) {
        auto *check = new PickerCheck(*state.selected, this);
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(check);
    }
    // A push button takes its size hint from its own text and icon, not from a layout set on it,
    // so the height needed for the two lines is set here.
    setMinimumHeight(64);
}

} // namespace corvanta
