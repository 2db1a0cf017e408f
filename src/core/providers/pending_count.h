#pragma once

#include <QObject>

#include <optional>

namespace corvanta {

struct AppContext;
template <typename T>
class DbWatch;

// The live number of outbox rows of every kind and store that wait to be sent under the identity
// of the signed-in user: what "send now" can send. Rows given up on and rows of other users are
// not counted. Without a database it holds nothing.
class PendingCount : public QObject
{
    Q_OBJECT
public:
    explicit PendingCount(const AppContext &app, QObject *parent = nullptr);

    // None while unknown: before the first reading, after a failed one, without a database.
    std::optional<int> value() const;

Q_SIGNALS:
    void changed();

private:
    DbWatch<int> *_count = nullptr;
};

} // namespace corvanta
