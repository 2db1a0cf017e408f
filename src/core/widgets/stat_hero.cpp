/*
 * Builds a large gradient card with an icon, a pill, one main figure and optional chips. The
 * constructor reads its options once and lays out the whole content, with no setter here to alter
 * it later. White texts and translucent boxes lie over the gradient that paintEvent() draws, so
 * they leave their backgrounds clear or half clear to let it show through.
 */
#include "core/widgets/stat_hero.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/stat_figure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// An alpha of 40 out of 255 is about 16 percent, so the icon squares read as a lighter patch of
// the gradient.
const QColor kTranslucentWhite = withAlpha(AppColors::onPrimary, 40);

// The inline sheet fixes the white ink and keeps the label from painting a background of its own
// over the gradient.
QLabel *whiteText(const QString &text, const QString &objectName, const QFont &font)
{
    auto *label = new ElidedLabel(text);
    label->setObjectName(objectName);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

// A translucent white box (its look is in the theme, by name) that holds a row.
QHBoxLayout *translucentRow(QWidget *box, const QString &objectName)
{
    // The object name is what the theme's rule matches, so renaming it here without the theme
    // loses the box's look. The layout is installed on the box, which owns it; callers set the
    // margins and spacing.
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    return new QHBoxLayout(box);
}

// A translucent white pill with a white dot before the text.
QWidget *heroPill(const QString &text)
{
    auto *pill = new QWidget;
    QHBoxLayout *row = translucentRow(pill, QStringLiteral("statHeroPill"));
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(6);
    auto *dot = new QWidget;
    dot->setFixedSize(6, 6);
    dot->setAttribute(Qt::WA_StyledBackground);
    // A radius of 3 is half the 6 pixel side, which makes the square a circle.
    dot->setStyleSheet(QStringLiteral("background: white; border-radius: 3px;"));
    row->addWidget(dot);
    row->addWidget(whiteText(text.toUpper(), QStringLiteral("statHeroPillText"),
                             AppFonts::textFont(11, QFont::Bold)));
    return pill;
}

} // namespace

StatHero::StatHero(Options options, QWidget *parent)
    : TapCard(options.onTap, parent)
{
    setObjectName(QStringLiteral("statHero"));
    // Screen readers get the label as it was given, while the visible one is upper-cased.
    setAccessibleName(options.label);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    auto *icon = new IconView(options.icon, 22, Qt::white);
    icon->setBadge({kTranslucentWhite, 40, 12});
    top->addWidget(icon);
    top->addStretch(1);
    // With an alignment the pill keeps its own height; without one the row would stretch it to the
    // 40 pixels of the icon beside it.
    top->addWidget(heroPill(options.pill), 0, Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(whiteText(options.label.toUpper(), QStringLiteral("statHeroLabel"),
                                AppFonts::textFont(12, QFont::Bold)));
    column->addWidget(new StatFigure(options.value, 36, Qt::white));
    // Without chips no container is made, so the column adds no spacing under the figure.
    if (!options.chips.isEmpty()) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("statHeroChips"));
        auto *flow = new FlowLayout(chips, 8);
        for (const StatChip &entry : options.chips)
            flow->addWidget(chip(entry));
        column->addWidget(chips);
    }
}

// Returns a box without a parent; the flow layout in the constructor takes it in and so gives it
// an owner. The figure is the same widget as the main one at 15 pixels instead of 36, so a long
// value shrinks here too.
QWidget *StatHero::chip(const StatChip &chip) const
{
    auto *box = new QWidget;
    QHBoxLayout *row = translucentRow(box, QStringLiteral("statHeroChip"));
    row->setContentsMargins(8, 6, 12, 6);
    row->setSpacing(8);
    auto *icon = new IconView(chip.icon, 16, Qt::white);
    icon->setBadge({kTranslucentWhite, 28, 8});
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(whiteText(chip.label.toUpper(), QStringLiteral("statHeroChipLabel"),
                               AppFonts::textFont(10, QFont::Bold)));
    texts->addWidget(new StatFigure(chip.value, 15, Qt::white));
    row->addLayout(texts);
    return box;
}

void StatHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs between the corners of the current rectangle, so it is made on each paint
    // and follows the card's size.
    QLinearGradient diagonal(rect().topLeft(), rect().bottomRight());
    diagonal.setColorAt(0, QColor(AppColors::primary));
    diagonal.setColorAt(1, QColor(AppColors::violet600));
    // Without this the painter's default pen would draw a thin dark outline around the card.
    painter.setPen(Qt::NoPen);
    painter.setBrush(diagonal);
    painter.drawRoundedRect(rect(), 20, 20);
}

} // namespace corvanta
