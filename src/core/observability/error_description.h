#pragma once

#include <QString>

#include <exception>

namespace corvanta {

// What a log line says about a caught error, before secrets are scrubbed from it.
struct ErrorDescription
{
    // "ApiException(bad response)", "MalformedResponseException", the dynamic type of any other
    // std::exception ("std::runtime_error"), or "unknown" for anything else that was thrown.
    QString type;
    // The error's own text; for an error answer of the backend also its status and body.
    QString message;
};

ErrorDescription describeError(const std::exception_ptr &error);

} // namespace corvanta
