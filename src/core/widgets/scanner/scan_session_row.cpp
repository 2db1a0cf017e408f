#include "core/widgets/scanner/scan_session_row.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/scanner/typed_quantity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QToolButton *stepButton(const Translator &translator, char16_t glyph, const char *tooltipKey,
                        const char *name)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(translator.tr(QString::fromLatin1(tooltipKey)));
    button->setAccessibleName(button->toolTip());
    button->setIcon(IconView::toIcon(glyph, 18, QColor(AppColors::text)));
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ScanSessionRow::ScanSessionRow(const Translator &translator, const ScanSessionItem &item,
                               const ByHand &byHand, QWidget *parent)
    : QFrame(parent)
    , _rowId(item.id)
{
    setObjectName(QStringLiteral("scanSessionRow"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(8);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *title = new ElidedLabel(item.title);
    title->setObjectName(QStringLiteral("scanRowTitle"));
    text->addWidget(title);
    auto *details = new QHBoxLayout;
    details->setSpacing(6);
    auto *subtitle = new ElidedLabel(item.subtitle);
    subtitle->setObjectName(QStringLiteral("scanRowSubtitle"));
    details->addWidget(subtitle, 1);
    if (item.amountText) {
        auto *amount = new QLabel(*item.amountText);
        amount->setObjectName(QStringLiteral("scanRowAmount"));
        amount->setTextFormat(Qt::PlainText);
        details->addWidget(amount);
    }
    text->addLayout(details);
    row->addLayout(text, 1);
    row->addWidget(buildStepper(translator, item, byHand));
}

QWidget *ScanSessionRow::buildStepper(const Translator &translator, const ScanSessionItem &item,
                                      const ByHand &byHand)
{
    auto *stepper = new QFrame;
    stepper->setObjectName(QStringLiteral("scanRowStepper"));
    stepper->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(stepper);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    QToolButton *minus = stepButton(translator, AppIcons::remove, "scan.decrease", "scanRowMinus");
    QToolButton *plus = stepButton(translator, AppIcons::add, "scan.increase", "scanRowPlus");
    const QString id = item.id;
    minus->setEnabled(bool(item.onDecrease));
    if (item.onDecrease)
        connect(minus, &QToolButton::clicked, this,
                [byHand, id, change = item.onDecrease] { byHand(id, change); });
    plus->setEnabled(bool(item.onIncrease));
    if (item.onIncrease)
        connect(plus, &QToolButton::clicked, this,
                [byHand, id, change = item.onIncrease] { byHand(id, change); });
    row->addWidget(minus);
    if (item.onSetQuantity) {
        const auto set = item.onSetQuantity;
        row->addWidget(new TypedQuantity(translator, item.quantity, item.quantityText,
                                         [byHand, id, set](double quantity) {
                                             byHand(id, [set, quantity] { set(quantity); });
                                         }));
    } else {
        auto *quantity = new QLabel(item.quantityText);
        quantity->setObjectName(QStringLiteral("scanRowQuantity"));
        quantity->setTextFormat(Qt::PlainText);
        quantity->setAlignment(Qt::AlignCenter);
        quantity->setMinimumWidth(48);
        row->addWidget(quantity);
    }
    row->addWidget(plus);
    return stepper;
}

void ScanSessionRow::setHighlighted(bool highlighted)
{
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    setStyleState(this, "highlighted", highlighted);
}

} // namespace corvanta
