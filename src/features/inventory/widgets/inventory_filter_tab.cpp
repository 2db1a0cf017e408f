/*
 * Draws a checkable button by itself: icon, label and a count in a rounded pill, in that order
 * from the leading edge. Setting the label or count stores the text, asks the layout for a new
 * size and repaints. sizeHint and paintEvent add up the same constants and fonts, so a change to
 * one has to be made in the other.
 */
#include "features/inventory/widgets/inventory_filter_tab.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"

#include <QPainter>
#include <QStyle>

namespace corvanta {

namespace {

constexpr int kTabHeight = 38;
constexpr int kTabPadding = 12;
constexpr int kTabIcon = 16;
constexpr int kTabGap = 8;
constexpr int kPillHeight = 20;
constexpr int kPillPadding = 7;

QFont tabLabelFont()
{
    return AppFonts::textFont(13, QFont::DemiBold);
}

QFont tabCountFont()
{
    return AppFonts::textFont(11, QFont::Bold);
}

} // namespace

InventoryFilterTab::InventoryFilterTab(char16_t icon, FilterTabColours colours, QWidget *parent)
    : QAbstractButton(parent)
    , _icon(icon)
    , _colours(std::move(colours))
{
    // The hover attribute makes Qt repaint when the pointer enters or leaves, which paintEvent
    // needs for its underMouse() test. Focus comes by the Tab key and not by a click. Nothing here
    // unchecks the other tabs.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

void InventoryFilterTab::setLabel(const QString &label)
{
    _label = label;
    // The label is kept outside the button's own text, so assistive tools need it as the
    // accessible name.
    setAccessibleName(label);
    updateGeometry();
    update();
}

void InventoryFilterTab::setCount(qint64 count)
{
    _count = QString::number(count);
    updateGeometry();
    update();
}

int InventoryFilterTab::pillWidth() const
{
    // Until a count is set the text is empty and the pill is just its padding, 14 wide.
    return QFontMetrics(tabCountFont()).horizontalAdvance(_count) + 2 * kPillPadding;
}

QSize InventoryFilterTab::sizeHint() const
{
    const int label = QFontMetrics(tabLabelFont()).horizontalAdvance(_label);
    // A label 60 wide with a count 10 wide gives 12 + 16 + 6 + 60 + 8 + 24 + 12 = 138.
    return {kTabPadding + kTabIcon + 6 + label + kTabGap + pillWidth() + kTabPadding, kTabHeight};
}

void InventoryFilterTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A tab neither chosen nor hovered gets no fill, so the background behind it shows.
    if (chosen || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(chosen ? _colours.chosenFill : QColor(AppColors::secondary));
        painter.drawRoundedRect(box, 10, 10);
    }
    const Qt::LayoutDirection direction = layoutDirection();
    const auto place = [&](const QRect &logical) {
        return QStyle::visualRect(direction, rect(), logical);
    };
    const QColor ink = chosen ? QColor(Qt::white) : _colours.label;
    int x = kTabPadding;
    painter.setPen(ink);
    painter.setFont(AppFonts::iconFont(kTabIcon));
    painter.drawText(place(QRect(x, 0, kTabIcon, height())), Qt::AlignCenter,
                     QString(QChar(_icon)));
    x += kTabIcon + 6;
    const int label = QFontMetrics(tabLabelFont()).horizontalAdvance(_label);
    painter.setFont(tabLabelFont());
    painter.drawText(place(QRect(x, 0, label, height())), Qt::AlignCenter, _label);
    x += label + kTabGap;
    QColor pillFill = _colours.pillFill;
    // A fifth of white over the chosen fill gives a lighter shade of whatever colour the tab has.
    if (chosen) {
        pillFill = Qt::white;
        pillFill.setAlphaF(0.2f);
    }
    const QRect pill = place(QRect(x, (height() - kPillHeight) / 2, pillWidth(), kPillHeight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(pillFill);
    painter.drawRoundedRect(QRectF(pill), kPillHeight / 2.0, kPillHeight / 2.0);
    painter.setPen(chosen ? QColor(Qt::white) : _colours.pillText);
    painter.setFont(tabCountFont());
    painter.drawText(pill, Qt::AlignCenter, _count);
}

} // namespace corvanta
