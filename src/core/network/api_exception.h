#pragma once

#include "core/network/api_response.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace corvanta {

enum class ApiErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    // The server answered with a status outside 200-299; the exception carries the answer.
    BadResponse,
    Cancelled,
    ConnectionError,
    Unknown,
};

// The kind in words, as the exception's text begins with it ("bad response").
const char *apiErrorKindName(ApiErrorKind kind);

// What an error answer of the backend says about itself: its body's "code" and "message" when
// they are texts, and whether "custom" is the boolean true.
struct ApiErrorBody
{
    std::optional<QString> code;
    std::optional<QString> message;
    bool custom = false;
};

// A request of the HTTP client that did not succeed. Its text names the request and the cause;
// it never holds headers or bodies, so it is safe to log.
class ApiException : public std::exception
{
public:
    ApiException(ApiErrorKind kind, QString detail, std::optional<ApiResponse> response = {});

    ApiErrorKind kind() const { return _kind; }
    // The underlying cause in words (for an unknown failure, the transport's own error text).
    const QString &detail() const { return _detail; }
    const std::optional<ApiResponse> &response() const { return _response; }
    std::optional<int> statusCode() const;
    // Empty unless the exception carries an answer whose body is a JSON object.
    ApiErrorBody errorBody() const;

    const char *what() const noexcept override { return _what.c_str(); }

private:
    ApiErrorKind _kind;
    QString _detail;
    std::optional<ApiResponse> _response;
    std::string _what;
};

} // namespace corvanta
