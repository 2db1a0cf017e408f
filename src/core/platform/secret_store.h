#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

// Where the bearer token is kept between runs. The value last read or written stays in memory, so
// that every request can read it without waiting once the session has been loaded.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // Reads the secret from its keeper and remembers it; nothing when none is kept.
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString value) = 0;
    virtual QCoro::Task<> remove() = 0;

    // The value last read, written or removed.
    virtual std::optional<QString> cached() const = 0;
};

} // namespace corvanta
