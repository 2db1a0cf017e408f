#pragma once

#include <QString>

#include <stdexcept>

namespace corvanta {

// A statement of the local database failed: the file could not be opened, the disk is full, a
// constraint was violated. Carries the driver's text.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

} // namespace corvanta
