#pragma once

#include "core/theme/app_colors.h"
#include "core/widgets/app_table_column.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractItemDelegate;
class QPainter;
class QStyleOptionViewItem;
class QAbstractItemModel;
class QAbstractItemView;
class QListView;
class QStackedLayout;
class QTableView;

namespace corvanta {

class ActiveRowFrame;
class RowCursor;
class TableColumnsModel;
class WindowSize;

// One list of records in two forms: a table with a header row on windows at least `breakpoint`
// wide, a column of cards below it. Both are item views over the screen's model, so long lists
// scroll smoothly; both mark the keyboard-active row. Cells and cards carry their own controls:
// rows have no tap handling of their own.
class ResponsiveTableOrCards : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QList<AppTableColumn> columns;
        int breakpoint = 1024;
        // Paints one record as a card; all cards of a list share one height.
        QAbstractItemDelegate *cardDelegate = nullptr;
        // The table as a box with corners of this radius (its border comes from the style
        // sheet): the header keeps inside the corners. 0: square.
        int boxRadius = 0;
        // The table's row under the pointer drawn on a light tint.
        bool hoverTint = false;
    };

    ResponsiveTableOrCards(QAbstractItemModel *model, Options options, QWidget *parent = nullptr);

    bool showsTable() const;
    QTableView *tableView() const { return _table; }
    QListView *cardView() const { return _cards; }
    QAbstractItemView *currentView() const;

    // The position of the keyboard-active record; none or outside the list marks nothing.
    void setActiveIndex(std::optional<int> index);
    std::optional<int> activeIndex() const { return _active; }
    // The table row under the pointer, while rows are tinted there.
    std::optional<int> hoveredRow() const { return _hovered; }
    // Arrow keys and Enter on either view go to the cursor, whose active row is marked.
    void setRowCursor(RowCursor *cursor);
    // Cells of one column drawn (and their controls handled) by the screen's delegate.
    void setColumnDelegate(int column, QAbstractItemDelegate *delegate);
    // Makes the list as tall as its rows in the form it shows, for a page that scrolls as a
    // whole; again after every change of its rows or form.
    void fitHeightToRows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseForm(int windowWidth);
    void fitColumns();
    void roundHeaderCorners();
    bool handleKey(QKeyEvent *event);
    void hoverAt(std::optional<QPoint> position);
    QRect tableRowRect(int row) const;

    Options _options;
    TableColumnsModel *_columnsModel;
    QTableView *_table;
    QListView *_cards;
    QStackedLayout *_stack;
    ActiveRowFrame *_tableFrame;
    ActiveRowFrame *_cardFrame;
    WindowSize *_window;
    QPointer<RowCursor> _cursor;
    std::optional<int> _active;
    std::optional<int> _hovered;
};

// The rule under a table row, as the table's own cells draw it: a cell drawn by a screen's
// delegate draws it too, so that the rule runs the whole width of the row. A list of its own
// look gives its own colour.
void paintRowRule(QPainter *painter, const QStyleOptionViewItem &option,
                  QColor colour = QColor(AppColors::secondary));

} // namespace corvanta
