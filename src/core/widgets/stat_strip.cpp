/*
 * Lays out a list of figures as a grid of equal slots and paints the panel and divider lines
 * behind them. The constructor and the window-size callback both go through build(), which picks
 * the column count and slot height and replaces the cell widgets when either differs. paintEvent()
 * works from the same two numbers, so the lines meet the grid only while the layout keeps zero
 * margins and spacing.
 */
#include "core/widgets/stat_strip.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/stat_badge.h"
#include "core/widgets/stat_figure.h"
#include "core/widgets/stat_painting.h"
#include "core/widgets/window_size.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvanta {

StatStrip::StatStrip(QList<StatStripCell> cells, QWidget *parent)
    : QWidget(parent)
    , _cells(std::move(cells))
    , _window(new WindowSize(this, [this](QSize size) { build(size.width()); }))
{
    setObjectName(QStringLiteral("statStrip"));
    build(_window->width());
}

int StatStrip::rows() const
{
    // Rounds up, so five cells in two columns take (5 + 2 - 1) / 2 = 3 rows. The empty case comes
    // first, which also keeps an empty strip off the division.
    return _cells.isEmpty() ? 0 : int((_cells.size() + _columns - 1) / _columns);
}

void StatStrip::build(int windowWidth)
{
    const int columns =
        windowWidth >= Breakpoints::large ? std::max<int>(1, int(_cells.size())) : 2;
    const int slotHeight = isCompactWidth(windowWidth) ? 76 : 92;
    // A resize that changes neither number keeps the existing widgets. The first call gets through
    // because _columns starts at 0 and the count is at least 1.
    if (columns == _columns && slotHeight == _slotHeight)
        return;
    _columns = columns;
    _slotHeight = slotHeight;
    // A widget takes one layout at a time, so the old grid must go before the new one is set on
    // this. Deleting a layout leaves its widgets alive, hence the separate sweep over the direct
    // children.
    delete layout();
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int column = 0; column < _columns; ++column)
        grid->setColumnStretch(column, 1);
    for (int index = 0; index < _cells.size(); ++index) {
        QWidget *view = cellView(_cells[index]);
        view->setFixedHeight(_slotHeight);
        grid->addWidget(view, index / _columns, index % _columns);
    }
    setMinimumHeight(rows() * _slotHeight);
    update();
}

QWidget *StatStrip::cellView(const StatStripCell &cell) const
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("statStripCell"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(6);
    column->addStretch(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new StatBadge(cell.icon, cell.tone, 24));
    auto *label = new ElidedLabel(cell.label);
    label->setObjectName(QStringLiteral("statStripLabel"));
    label->setFont(AppFonts::textFont(12, QFont::DemiBold));
    label->setProperty("muted", true);
    top->addWidget(label, 1);
    column->addLayout(top);
    column->addWidget(new StatFigure(cell.value, 20, QColor(AppColors::text)));
    column->addStretch(1);
    return view;
}

void StatStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardSurface(painter, rect(), QColor(AppColors::surface), QColor(AppColors::outline));
    if (_cells.isEmpty() || _columns == 0)
        return;
    // Dividers between the slots: on the top edge of every row but the first, and on the start
    // edge of every slot but the first of its row, so that they fall between cells in either
    // reading direction. Empty slots of a last row keep theirs, as the grid's own lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(AppColors::outline), 1));
    const qreal slotWidth = qreal(width()) / _columns;
    for (int row = 1; row < rows(); ++row)
        painter.drawLine(QPointF(0, row * _slotHeight), QPointF(width(), row * _slotHeight));
    for (int column = 1; column < _columns; ++column) {
        const qreal x = slotWidth * column;
        painter.drawLine(QPointF(x, 0), QPointF(x, rows() * _slotHeight));
    }
}

} // namespace corvanta
