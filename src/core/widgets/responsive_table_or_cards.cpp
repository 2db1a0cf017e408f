/*
 * Shows one model as a table or as cards, with one of the two views in front at a time. The
 * window's width goes to chooseForm, which switches the views and carries the keyboard focus over.
 * Events of the views arrive in eventFilter, which fits the columns, tints the hovered row, shapes
 * the header and passes keys to the row cursor. The cursor's active row is set on both views'
 * frames, so it survives a switch of form.
 */
#include "core/widgets/responsive_table_or_cards.h"

#include "core/theme/app_colors.h"
#include "core/widgets/active_row_frame.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/table_columns_model.h"
#include "core/widgets/window_size.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace corvanta {

namespace {

constexpr int kRowHeight = 64; // 20 above and below a line of text
constexpr int kCardGap = 8;
constexpr qreal kListCardRadius = 16;

void makeQuiet(QAbstractItemView *view)
{
    // Rows are marked by the row cursor and opened through it, never selected or edited here.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view takes focus by click and by Tab; without focus no key press would reach the event
    // filter.
    view->setFocusPolicy(Qt::StrongFocus);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
}

} // namespace

// The model stays the caller's: neither view takes it over. The frames are made before the first
// chooseForm call, which may already use them.
ResponsiveTableOrCards::ResponsiveTableOrCards(QAbstractItemModel *model, Options options,
                                               QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _columnsModel(new TableColumnsModel(_options.columns, this))
    , _table(new QTableView)
    , _cards(new QListView)
    , _stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("tableOrCards"));
    // The table reads through this proxy while the cards read the model directly. One row number
    // marks the active record in both, so the proxy must keep the model's row order.
    _columnsModel->setSourceModel(model);

    _table->setObjectName(QStringLiteral("tableOrCardsTable"));
    _table->setModel(_columnsModel);
    makeQuiet(_table);
    _table->setShowGrid(false);
    _table->setWordWrap(false);
    _table->setTextElideMode(Qt::ElideRight);
    _table->verticalHeader()->hide();
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _table->horizontalHeader()->setHighlightSections(false);
    _table->horizontalHeader()->setSectionsClickable(false);
    _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Columns of the model that the table does not list serve the cards only.
    for (int column = int(_options.columns.size()); column < model->columnCount(); ++column)
        _table->setColumnHidden(column, true);

    _cards->setObjectName(QStringLiteral("tableOrCardsCards"));
    _cards->setModel(model);
    makeQuiet(_cards);
    // A list view puts its spacing on every side of an item, so 4 below one card and 4 above the
    // next make the gap of 8.
    _cards->setSpacing(kCardGap / 2);
    _cards->setUniformItemSizes(true);
    // The view does not take the delegate over; whoever made it keeps and deletes it.
    if (_options.cardDelegate)
        _cards->setItemDelegate(_options.cardDelegate);

    _stack->addWidget(_table);
    _stack->addWidget(_cards);
    _tableFrame = new ActiveRowFrame(_table, 0);
    _cardFrame = new ActiveRowFrame(_cards, kListCardRadius);
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(_table), static_cast<QAbstractItemView *>(_cards)})
        view->installEventFilter(this);
    // Key presses go to the view itself, but resize, hover and paint events of the cell area go to
    // its viewport, so both are watched.
    _table->viewport()->installEventFilter(this);
    // Without this attribute Qt sends the viewport no hover events.
    if (_options.hoverTint)
        _table->viewport()->setAttribute(Qt::WA_Hover);
    if (_options.boxRadius > 0)
        _table->horizontalHeader()->installEventFilter(this);

    _window = new WindowSize(this, [this](QSize size) { chooseForm(size.width()); });
    // Sets the starting form from the present width; later widths come through the callback.
    chooseForm(_window->width());
}

bool ResponsiveTableOrCards::showsTable() const
{
    return _stack->currentWidget() == _table;
}

QAbstractItemView *ResponsiveTableOrCards::currentView() const
{
    return showsTable() ? static_cast<QAbstractItemView *>(_table) : _cards;
}

void ResponsiveTableOrCards::chooseForm(int windowWidth)
{
    // The breakpoint itself counts as wide: at 1024 the table shows, at 1023 the cards.
    QWidget *form = windowWidth >= _options.breakpoint ? static_cast<QWidget *>(_table) : _cards;
    // Resizing within one form ends here, so it does not scroll the list back to the active row.
    if (_stack->currentWidget() == form)
        return;
    // Read before the switch, because hiding a view takes its focus away.
    const bool hadFocus = currentView()->hasFocus();
    _stack->setCurrentWidget(form);
    if (hadFocus)
        form->setFocus();
    // The active row stays marked in the new form, and is brought into its view.
    (showsTable() ? _tableFrame : _cardFrame)->reveal();
}

// Gives fixed columns their width and divides the rest by flex, where a flex below 1 counts as 1.
// In a width of 500 with one fixed column of 100 and three of flex 1, the flexible ones get 133,
// 133 and 134. It runs on each resize of the viewport.
void ResponsiveTableOrCards::fitColumns()
{
    int shares = 0;
    int fixed = 0;
    for (const AppTableColumn &column : _options.columns) {
        if (column.fixedWidth > 0)
            fixed += column.fixedWidth;
        else
            shares += std::max(1, column.flex);
    }
    const int width = _table->viewport()->width();
    // Before the first layout there may be no width to divide; the next resize brings one.
    if (width <= 0)
        return;
    // When the fixed columns alone fill the width, the flexible ones shrink to 0 rather than below
    // it.
    const int flexible = std::max(0, width - fixed);
    int used = 0;
    int lastFlexible = -1;
    for (int index = 0; index < _options.columns.size(); ++index) {
        if (_options.columns[index].fixedWidth <= 0)
            lastFlexible = index;
    }
    for (int index = 0; index < _options.columns.size(); ++index) {
        const AppTableColumn &column = _options.columns[index];
        // The last flexible column takes what rounding left over.
        const int size = column.fixedWidth > 0   ? column.fixedWidth
                         : index == lastFlexible ? flexible - used
                                                 : flexible * std::max(1, column.flex) / shares;
        _table->horizontalHeader()->resizeSection(index, size);
        if (column.fixedWidth <= 0)
            used += size;
    }
}

void ResponsiveTableOrCards::setActiveIndex(std::optional<int> index)
{
    // The hidden form is marked as well, so a switch has only to reveal the row.
    _active = index;
    _tableFrame->setActiveRow(index);
    _cardFrame->setActiveRow(index);
}

void ResponsiveTableOrCards::setRowCursor(RowCursor *cursor)
{
    // Without this, an old cursor would go on setting the active row, and setting the same cursor
    // twice would connect it twice. The pointer turns null by itself when the cursor is deleted.
    if (_cursor)
        disconnect(_cursor, nullptr, this, nullptr);
    _cursor = cursor;
    if (!_cursor)
        return;
    connect(_cursor, &RowCursor::activeRowChanged, this,
            [this] { setActiveIndex(_cursor->activeRow()); });
    // The signal tells of changes only, so a row that is already active is taken over here.
    setActiveIndex(_cursor->activeRow());
}

// Works from row heights that are the same throughout: 5 table rows take 5 × 64 = 320 plus the
// header, and 5 cards of height 100 take 5 × 108 = 540. An empty card list has no first row to
// measure and shrinks to its frame.
void ResponsiveTableOrCards::fitHeightToRows()
{
    const int rows = _cards->model()->rowCount();
    QAbstractItemView *view = currentView();
    const int frame = 2 * view->frameWidth();
    if (showsTable()) {
        setFixedHeight(frame + _table->horizontalHeader()->sizeHint().height() +
                       rows * _table->verticalHeader()->defaultSectionSize());
    } else {
        const int card = rows > 0 ? view->sizeHintForRow(0) + 2 * _cards->spacing() : 0;
        setFixedHeight(frame + rows * card);
    }
}

void ResponsiveTableOrCards::setColumnDelegate(int column, QAbstractItemDelegate *delegate)
{
    // As with the card delegate, the table does not take this one over.
    _table->setItemDelegateForColumn(column, delegate);
}

// Returns true only for a key it has used. Keys with Ctrl, Alt or Meta are left alone, while Shift
// makes no difference. An empty rowOpen is allowed for, but rowDown and rowUp are called
// unchecked, so the cursor must always supply both.
bool ResponsiveTableOrCards::handleKey(QKeyEvent *event)
{
    if (!_cursor ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const RowActions actions = _cursor->rowActions();
    switch (event->key()) {
    case Qt::Key_Down:
        actions.rowDown();
        return true;
    case Qt::Key_Up:
        actions.rowUp();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without an active row Enter stays free for whoever else wants it.
        if (!actions.rowOpen)
            return false;
        actions.rowOpen();
        return true;
    default:
        return false;
    }
}

// Given in viewport coordinates, so it moves with scrolling and must be asked for afresh at each
// use.
QRect ResponsiveTableOrCards::tableRowRect(int row) const
{
    return {0, _table->rowViewportPosition(row), _table->viewport()->width(),
            _table->rowHeight(row)};
}

void ResponsiveTableOrCards::hoverAt(std::optional<QPoint> position)
{
    std::optional<int> row;
    if (position) {
        // Below the last row rowAt gives -1, which counts as no row.
        const int at = _table->rowAt(position->y());
        if (at >= 0)
            row = at;
    }
    // Moving within one row repaints nothing.
    if (row == _hovered)
        return;
    QWidget *viewport = _table->viewport();
    // The row being left is repainted too, or its tint would stay behind.
    if (_hovered)
        viewport->update(tableRowRect(*_hovered));
    _hovered = row;
    if (_hovered)
        viewport->update(tableRowRect(*_hovered));
}

// Reacts to events and then lets them go on to the views, except for a key press that handleKey
// has used: swallowing it keeps the view from also moving its own current cell.
bool ResponsiveTableOrCards::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == _table->viewport() && _options.hoverTint) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            hoverAt(static_cast<QHoverEvent *>(event)->position().toPoint());
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hoverAt(std::nullopt);
            break;
        // The filter installed last runs first, so the tint is painted before the view paints its
        // cells.
        case QEvent::Paint:
            // Laid under the cells, which draw their content over it.
            if (_hovered) {
                QPainter painter(_table->viewport());
                painter.fillRect(tableRowRect(*_hovered), QColor(AppColors::surfaceHover));
            }
            break;
        default:
            break;
        }
    }
    if (watched == _table->horizontalHeader() && event->type() == QEvent::Resize)
        roundHeaderCorners();
    if ((watched == _table || watched == _cards) && event->type() == QEvent::KeyPress &&
        handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ResponsiveTableOrCards::roundHeaderCorners()
{
    // The header stands inside the box's one-pixel border, so its corners take the inner radius.
    QHeaderView *header = _table->horizontalHeader();
    // A box radius of 12 gives the header 11.
    const qreal radius = _options.boxRadius - 1;
    QPainterPath outline;
    // The two shapes overlap; the default odd-even rule would leave the overlap as a hole, while
    // winding joins them.
    outline.setFillRule(Qt::WindingFill);
    outline.addRoundedRect(QRectF(header->rect()), radius, radius);
    // Covers everything below the top corners, which makes the bottom corners square again where
    // the rows follow.
    outline.addRect(QRectF(0, radius, header->width(), header->height() - radius));
    // A mask has a fixed shape, so it is built again at each resize of the header.
    header->setMask(QRegion(outline.simplified().toFillPolygon().toPolygon()));
}

void paintRowRule(QPainter *painter, const QStyleOptionViewItem &option, QColor colour)
{
    // Saved and restored so that the pen does not carry over into whatever the painter draws next.
    painter->save();
    painter->setPen(QPen(colour, 1));
    // QRect's bottom is the last pixel row inside the cell: for a cell from 0 with height 64 the
    // rule lies at 63, not in the next row.
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(),
                      option.rect.bottom());
    painter->restore();
}

} // namespace corvanta
