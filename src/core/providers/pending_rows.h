#pragma once

#include "core/db/outbox_data.h"

#include <QObject>
#include <QString>

#include <optional>

namespace corvanta {

class AppDatabase;
template <typename T>
class DbWatch;

// The records of one kind that a store still has in the outbox, newest first, a page at a time:
// what a list of waiting records draws. Without a database or a store it holds nothing.
class PendingRows : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageRows = 50;

    PendingRows(QString kind, AppDatabase *database, std::optional<QString> storeId,
                QObject *parent = nullptr);

    // None until the first reading arrives (and never without a database or a store).
    std::optional<OutboxPage> page() const;
    // Takes in the next page of rows.
    void showMore();

Q_SIGNALS:
    void changed();

private:
    DbWatch<OutboxPage> *_rows = nullptr;
    int _limit = kPageRows;
};

} // namespace corvanta
