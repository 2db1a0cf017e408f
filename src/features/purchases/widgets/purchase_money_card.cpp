/*
 * Stacks a caption and an amount in a column and paints a rounded card behind them. The
 * constructor reads the options once and hands the texts to the two labels, keeping only the tint.
 * Each paint asks fill() and border() for their colours, which come from the tint when there is
 * one and from the theme otherwise.
 */
#include "features/purchases/widgets/purchase_money_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr qreal kRadius = 14;

} // namespace

PurchaseMoneyCard::PurchaseMoneyCard(const Options &options, QWidget *parent)
    : QWidget(parent)
    , _tint(options.tint)
    , _caption(new ElidedLabel(options.label.toUpper(), 2))
    , _amount(new FittedLabel(options.amount))
{
    setAccessibleName(options.label);
    auto *column = new QVBoxLayout(this);
    const int padding = options.wide ? 16 : 12;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(4);

    _caption->setObjectName(QStringLiteral("purchaseMoneyLabel"));
    _caption->setFont(AppFonts::textFont(options.wide ? 12 : 10, QFont::Bold));
    _caption->setProperty("muted", true);
    column->addWidget(_caption);
    // Amounts of a row line up at the bottom when one caption takes two lines.
    column->addStretch(1);

    _amount->setObjectName(QStringLiteral("purchaseMoneyAmount"));
    _amount->setFont(AppFonts::textFont(options.wide ? 28 : 20, QFont::ExtraBold));
    _amount->setTabularFigures(true);
    QPalette palette = _amount->palette();
    // Making a QColor from a QRgb drops the alpha, so the default ink of 0 paints opaque black.
    palette.setColor(QPalette::WindowText, QColor(options.ink));
    _amount->setPalette(palette);
    column->addWidget(_amount);
}

QColor PurchaseMoneyCard::fill() const
{
    return _tint ? withOpacity(*_tint, 0.1) : QColor(AppColors::surface);
}

QColor PurchaseMoneyCard::border() const
{
    return _tint ? withOpacity(*_tint, 0.3) : QColor(AppColors::outline);
}

void PurchaseMoneyCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border(), 1));
    painter.setBrush(fill());
    // A pen one wide is centred on its path, so the path sits half a pixel inside. On a card 200
    // wide it runs from 0.5 to 199.5, and the stroke fills exactly the outermost pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace corvanta
