#pragma once
// Helpers shared by the record reader tests.

#include "domain/instant.h"
#include "domain/json.h"
#include "domain/json_reader.h"

#include <QString>

#include <functional>

namespace corvanta::test {

inline JsonObject object(const char *json)
{
    return parseJson(QByteArray(json)).toMap();
}

// Runs `read` and gives the exception message, or "(no failure)".
inline QString failureOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const MalformedResponseException &error) {
        return error.message();
    }
    return QStringLiteral("(no failure)");
}

inline Instant utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   int micro = 0)
{
    return instantFromUtcFields({year, month, day, hour, minute, second, micro});
}

} // namespace corvanta::test
