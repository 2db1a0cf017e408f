#include "core/widgets/pending_record_list.h"

#include "core/db/app_database.h"

#include <QVBoxLayout>

namespace corvanta {

PendingRecordList::PendingRecordList(QString kind, ItemBuilder itemBuilder, QWidget *placeholder,
                                     AppDatabase *database, std::optional<QString> storeId,
                                     QWidget *parent)
    : QWidget(parent)
    , _itemBuilder(std::move(itemBuilder))
    , _placeholder(placeholder)
    , _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pendingRecordList"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(8);
    if (_placeholder)
        _layout->addWidget(_placeholder);
    if (!database || !storeId)
        return;
    auto *rows = database->watchPendingOfKind(std::move(kind), *storeId, this);
    connect(rows, &DbWatchBase::changed, this,
            [this, rows] { redraw(rows->value().value_or(QList<OutboxData>())); });
}

void PendingRecordList::redraw(const QList<OutboxData> &rows)
{
    qDeleteAll(_items);
    _items.clear();
    _shownIds.clear();
    for (const OutboxData &row : rows) {
        QWidget *item = _itemBuilder(row);
        _layout->addWidget(item);
        _items.append(item);
        _shownIds.append(row.id);
    }
    if (_placeholder)
        _placeholder->setVisible(rows.isEmpty());
}

} // namespace corvanta
