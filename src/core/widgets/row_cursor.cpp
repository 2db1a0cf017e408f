/*
 * Keeps an optional active row index that arrow presses move, and offers it to the keyboard as
 * handlers. Each change goes out as activeRowChanged, on which the binding made by bindWithRowKeys
 * fetches fresh handlers. The row count is asked for at each use, not stored.
 */
#include "core/widgets/row_cursor.h"

#include "core/keyboard/page_action_binding.h"

#include <algorithm>

namespace corvanta {

RowCursor::RowCursor(RowCount rowCount, OpenRow openRow, QObject *parent)
    : QObject(parent)
    , _rowCount(std::move(rowCount))
    , _openRow(std::move(openRow))
{}

RowActions RowCursor::rowActions()
{
    RowActions actions;
    actions.rowDown = [this] { rowDown(); };
    actions.rowUp = [this] { rowUp(); };
    if (_activeRow)
        actions.rowOpen = [this] { openActiveRow(); };
    return actions;
}

void RowCursor::openActiveRow()
{
    if (_activeRow && *_activeRow < _rowCount())
        _openRow(*_activeRow);
}

void RowCursor::resetActiveRow()
{
    if (!_activeRow)
        return;
    _activeRow.reset();
    Q_EMIT activeRowChanged();
}

void RowCursor::step(int delta)
{
    const int count = _rowCount();
    if (count <= 0) {
        resetActiveRow();
        return;
    }
    // The first press of either arrow starts at the top; the ends do not wrap.
    const int next = _activeRow ? std::clamp(*_activeRow + delta, 0, count - 1) : 0;
    if (next == _activeRow)
        return;
    // Stored before the signal, because the binding's slot reads the cursor again. With 3 rows and
    // row 2 active, rowDown clamps 3 back to 2 and has already returned above, without a signal.
    _activeRow = next;
    Q_EMIT activeRowChanged();
}

PageActionBinding *bindWithRowKeys(RowCursor *cursor, PageActionMap pageKeys, QObject *page)
{
    const auto keys = [cursor, pageKeys = std::move(pageKeys)] {
        PageActionMap map = pageKeys;
        RowActions rows = cursor->rowActions();
        // The row handlers replace page handlers of the same kinds, rowOpen even while it is
        // empty.
        map[PageActionKind::rowDown] = std::move(rows.rowDown);
        map[PageActionKind::rowUp] = std::move(rows.rowUp);
        map[PageActionKind::rowOpen] = std::move(rows.rowOpen);
        return map;
    };
    auto *binding = new PageActionBinding(keys(), page);
    QObject::connect(cursor, &RowCursor::activeRowChanged, binding,
                     [binding, keys] { binding->setActions(keys()); });
    return binding;
}

} // namespace corvanta
