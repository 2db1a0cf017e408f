/*
 * Builds the small widgets that activity cards and rows are put together from. Each function
 * returns a new widget without a parent, so the caller has to give it one, for instance by adding
 * it to a layout. Where a label needs a font trait beyond size, weight and colour, it is set on
 * top of what TextStyle applied.
 */
#include "features/activity/widgets/activity_parts.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/text_style.h"

#include <QHBoxLayout>
#include <QLabel>

#include <optional>

namespace corvanta {

namespace activity_parts {

QWidget *iconTile(char16_t glyph, QColor colour, int size)
{
    // Glyph and corners follow the tile: at size 40 the glyph is 20 and the radius 10.
    auto *tile = new IconView(glyph, size / 2, colour);
    // Only this copy is thinned to 12%, so the glyph keeps its full colour.
    QColor ground = colour;
    ground.setAlphaF(0.12);
    tile->setBadge({.fill = ground, .size = size, .cornerRadius = size / 4});
    return tile;
}

QWidget *pill(const QString &text, std::optional<QColor> colour)
{
    return new StatusPill(text.toUpper(), colour.value_or(QColor(AppColors::muted)));
}

QLabel *figure(const QString &text, QColor colour, int pixelSize, bool struck)
{
    // A large amount shrinks whole rather than widen its card or column past the page.
    auto *label = new FittedLabel(text);
    // Without this QLabel guesses the format and could render a text holding tags as rich text.
    label->setTextFormat(Qt::PlainText);
    TextStyle{.pixelSize = pixelSize, .weight = QFont::ExtraBold, .color = colour}.applyTo(label);
    // Read back after applyTo, so the strike-out joins the font as styled instead of replacing it.
    QFont font = label->font();
    font.setStrikeOut(struck);
    label->setFont(font);
    return label;
}

QLabel *title(const QString &text, bool mono, int pixelSize)
{
    auto *label = new ElidedLabel(text);
    TextStyle{.pixelSize = pixelSize, .weight = QFont::Bold, .color = QColor(AppColors::text)}
        .applyTo(label);
    if (mono) {
        QFont font = label->font();
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
        // Where that family is not installed, the hint steers Qt to another fixed-width font.
        font.setStyleHint(QFont::Monospace);
        label->setFont(font);
    }
    return label;
}

QLabel *muted(const QString &text, int pixelSize, bool italic)
{
    auto *label = new ElidedLabel(text);
    TextStyle{.pixelSize = pixelSize, .weight = QFont::Normal, .color = QColor(AppColors::muted)}
        .applyTo(label);
    QFont font = label->font();
    font.setItalic(italic);
    label->setFont(font);
    return label;
}

QWidget *arrow(QColor colour, Qt::LayoutDirection direction)
{
    // The arrow points along the reading direction, so right to left it takes the back glyph.
    return new IconView(direction == Qt::RightToLeft ? AppIcons::arrowBack : AppIcons::arrowForward,
                        16, colour);
}

QWidget *actionLabel(const QString &text, QColor colour, Qt::LayoutDirection direction)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *label = new QLabel(text.toUpper());
    label->setTextFormat(Qt::PlainText);
    TextStyle{.pixelSize = 11, .weight = QFont::Bold, .color = colour}.applyTo(label);
    row->addWidget(label);
    row->addWidget(arrow(colour, direction));
    return holder;
}

} // namespace activity_parts

} // namespace corvanta
