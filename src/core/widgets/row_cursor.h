#pragma once

#include "core/keyboard/page_actions.h"

#include <QObject>

#include <functional>
#include <optional>

namespace corvanta {

class PageActionBinding;

// The handlers a list screen offers to the keyboard for its rows. An empty handler means the key
// is not taken, so it stays free for whoever else wants it.
struct RowActions
{
    std::function<void()> rowDown;
    std::function<void()> rowUp;
    std::function<void()> rowOpen;
};

// The keyboard-active row of a list screen. The screen's state owns one, tells it how many rows
// are shown and how to open one, and calls resetActiveRow whenever the list it shows changes.
class RowCursor : public QObject
{
    Q_OBJECT
public:
    using RowCount = std::function<int()>;
    using OpenRow = std::function<void(int row)>;

    RowCursor(RowCount rowCount, OpenRow openRow, QObject *parent = nullptr);

    // Absent until the first arrow press and after a reset.
    std::optional<int> activeRow() const { return _activeRow; }

    // Made anew on each call: rowOpen is empty while no row is active.
    RowActions rowActions();

public Q_SLOTS:
    void rowDown() { step(+1); }
    void rowUp() { step(-1); }
    // Opens the active row when it is still in the list; the row stays active.
    void openActiveRow();
    void resetActiveRow();

Q_SIGNALS:
    void activeRowChanged();

private:
    void step(int delta);

    RowCount _rowCount;
    OpenRow _openRow;
    std::optional<int> _activeRow;
};

// Binds a page's own keys together with the row keys of its cursor, owned by `page`; the binding
// follows the cursor, so Enter is taken only while a row is active.
PageActionBinding *bindWithRowKeys(RowCursor *cursor, PageActionMap pageKeys, QObject *page);

} // namespace corvanta
