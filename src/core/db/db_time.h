#pragma once

#include "domain/instant.h"

#include <QtGlobal>

namespace corvanta {

// Date-times are stored as whole seconds since the epoch; the fraction of a second is dropped.
inline qint64 toDbSeconds(Instant at)
{
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

inline Instant fromDbSeconds(qint64 seconds)
{
    return Instant(std::chrono::seconds(seconds));
}

// An instant as it reads back from the database.
inline Instant toDbPrecision(Instant at)
{
    return fromDbSeconds(toDbSeconds(at));
}

} // namespace corvanta
