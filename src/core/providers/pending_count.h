#pragma once

#include <QObject>

#include <optional>

namespace corvanta {

class AppDatabase;
template <typename T>
class DbWatch;

// The live number of unsent outbox rows (waiting or failed) of every kind and store. Without a
// database it holds nothing.
class PendingCount : public QObject
{
    Q_OBJECT
public:
    explicit PendingCount(AppDatabase *database, QObject *parent = nullptr);

    // None while unknown: before the first reading, after a failed one, without a database.
    std::optional<int> value() const;

Q_SIGNALS:
    void changed();

private:
    DbWatch<int> *_count = nullptr;
};

} // namespace corvanta
