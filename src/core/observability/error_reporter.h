#pragma once

#include <QString>

#include <exception>

namespace corvanta {

// The one sink for caught errors. Callers report from any catch block, including the global
// handlers, and then go on with their own handling, so reporting must return at once and never
// throw. It records and sends nothing: error texts may carry tokens or other secrets.
class ErrorReporter
{
public:
    // `context` names the place, such as "SyncEngine.drain row=" and the row concerned.
    static void report(const std::exception_ptr &error, const QString &context = {}) noexcept;
};

} // namespace corvanta
