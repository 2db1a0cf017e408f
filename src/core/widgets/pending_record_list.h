#pragma once

#include "core/db/outbox_data.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvanta {

class AppDatabase;
class DbWatchBase;

// The records of one kind that the active store still has in the outbox, newest first, shown on
// top of a list of the backend's records. A row that was sent leaves it; a row given up on after
// repeated refusals stays, with its failed status for the item to show.
class PendingRecordList : public QWidget
{
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget *(const OutboxData &row)>;

    // Without a database or a store, and while nothing waits, it shows `placeholder` (owned;
    // may be null for nothing).
    PendingRecordList(QString kind, ItemBuilder itemBuilder, QWidget *placeholder,
                      AppDatabase *database, std::optional<QString> storeId,
                      QWidget *parent = nullptr);

    // The row ids shown, top first.
    const QList<qint64> &shownIds() const { return _shownIds; }

private:
    void redraw(const QList<OutboxData> &rows);

    ItemBuilder _itemBuilder;
    QWidget *_placeholder;
    QVBoxLayout *_layout;
    QList<QWidget *> _items;
    QList<qint64> _shownIds;
};

} // namespace corvanta
