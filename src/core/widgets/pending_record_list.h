#pragma once

#include "core/providers/pending_rows.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

// The records of one kind that the active store still has in the outbox, newest first, shown on
// top of a list of the backend's records. A row that was sent leaves it; a row given up on after
// repeated refusals stays, with its failed status for the item to show. A till long offline may
// hold many thousands: the newest page is shown, with how many more wait and a button that shows
// the next page.
class PendingRecordList : public QWidget
{
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget *(const OutboxData &row)>;

    static constexpr int kPageRows = PendingRows::kPageRows;

    // Draws `rows` (owned); while nothing waits, it shows `placeholder` (owned; may be null for
    // nothing).
    PendingRecordList(ItemBuilder itemBuilder, QWidget *placeholder, PendingRows *rows,
                      QWidget *parent = nullptr);

    // The row ids shown, top first.
    QList<qint64> shownIds() const;
    // How many rows wait beyond those shown.
    int hiddenCount() const { return _hidden; }

private:
    void redraw(const OutboxPage &page);

    ItemBuilder _itemBuilder;
    QWidget *_placeholder;
    QVBoxLayout *_layout;
    // Under the rows: how many more wait, and the button that shows the next page.
    QWidget *_more;
    QLabel *_moreText;
    QPushButton *_showMore;
    int _hidden = 0;
    QList<QWidget *> _items;
    QList<OutboxData> _shownRows;
};

} // namespace corvanta
