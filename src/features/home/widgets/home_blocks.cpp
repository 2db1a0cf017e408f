#include "features/home/widgets/home_blocks.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

HomeCard::HomeCard(QWidget *parent)
    : QFrame(parent)
    , _column(new QVBoxLayout(this))
{
    setProperty("card", true);
    _column->setContentsMargins(16, 16, 16, 16);
    _column->setSpacing(12);
}

HeroCard::HeroCard(bool compact, QWidget *parent)
    : QWidget(parent)
    , _compact(compact)
    , _column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("homeHeroCard"));
    const int padding = compact ? 16 : 24;
    _column->setContentsMargins(padding, padding, padding, padding);
    _column->setSpacing(compact ? 10 : 14);
}

void HeroCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs corner to corner and is rebuilt from the current size on each paint, so it
    // follows a resize. Filling a path rather than the rectangle leaves the corners unpainted.
    QLinearGradient fill(rect().topLeft(), rect().bottomRight());
    fill.setColorAt(0, QColor(AppColors::primary));
    fill.setColorAt(0.55, QColor(AppColors::indigo600));
    fill.setColorAt(1, QColor(AppColors::violet600));
    const qreal radius = _compact ? 16 : 24;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, fill);
}

QColor onHero(int alpha)
{
    QColor white(AppColors::surface);
    white.setAlpha(alpha);
    return white;
}

QString cssColour(const QColor &colour)
{
    // QColor::name() would lose the opacity by default. Alpha stays on the 0 to 255 scale, so the
    // value for onHero(46) ends in 46.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QWidget *homeBadge(char16_t icon, QColor colour, int size)
{
    // Icon and corner follow the size by integer division: 32 gives a 16 pixel icon and a corner
    // of 8.
    auto *badge = new IconView(icon, size / 2, QColor(Qt::white));
    badge->setBadge({.fill = colour, .size = size, .cornerRadius = size / 4});
    return badge;
}

QWidget *homeIconBox(QColor colour)
{
    auto *box = new IconView(AppIcons::inventory, 18, colour);
    // A copy is faded, as the icon itself keeps the full colour.
    QColor tint = colour;
    tint.setAlphaF(0.12);
    box->setBadge({.fill = tint, .size = 36, .cornerRadius = 10});
    return box;
}

QWidget *homeEmptyLine(const QString &text)
{
    auto *line = new QLabel(text);
    line->setObjectName(QStringLiteral("homeEmptyLine"));
    line->setTextFormat(Qt::PlainText);
    line->setProperty("muted", true);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setContentsMargins(8, 16, 8, 16);
    return line;
}

QWidget *homeSectionHeader(const HomeSectionHeaderOptions &options)
{
    auto *header = new QWidget;
    header->setObjectName(options.objectName);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(homeBadge(options.icon, options.accent, 32));
    auto *title = new ElidedLabel(options.title);
    QFont bold = title->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    title->setFont(bold);
    // Without a count the title takes the spare width. With one, it stays at its own width so the
    // count sits right beside it, and the stretch after the count pushes the action to the far
    // edge.
    row->addWidget(title, options.count ? 0 : 1);
    if (options.count) {
        auto *count = new QLabel(*options.count);
        count->setObjectName(QStringLiteral("homeSectionCount"));
        count->setTextFormat(Qt::PlainText);
        count->setProperty("muted", true);
        row->addWidget(count);
        row->addStretch(1);
    }
    if (options.actionLabel && options.onAction) {
        auto *action = new QPushButton(*options.actionLabel);
        action->setObjectName(options.objectName + QStringLiteral("Action"));
        action->setProperty("variant", QStringLiteral("text"));
        // With the header as context, the connection ends when the header is destroyed; Qt stores
        // its own copy of the function, so the options may be temporary.
        QObject::connect(action, &QPushButton::clicked, header, options.onAction);
        row->addWidget(action);
    }
    return header;
}

QWidget *homeSkeletonBox(std::optional<int> width, int height, int radius, bool onDark)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("homeSkeleton"));
    box->setFixedHeight(height);
    // Without a width, the layout may stretch the box.
    if (width)
        box->setFixedWidth(*width);
    box->setStyleSheet(
        QStringLiteral("QFrame#homeSkeleton { background: %1; border-radius: %2px; }")
            .arg(onDark ? cssColour(onHero(46)) : QColor(AppColors::secondary).name())
            .arg(radius));
    return box;
}

QWidget *homeSkeletonRows(int count, int rowHeight)
{
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("homeSkeletonRows"));
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A count of 0 gives an empty widget, not null.
    for (int i = 0; i < count; ++i)
        column->addWidget(homeSkeletonBox(std::nullopt, rowHeight, 10, false));
    return rows;
}

} // namespace corvanta
