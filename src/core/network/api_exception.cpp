/*
 * Builds the text of a failed request once, in the constructor, and reads the backend's error
 * fields from the attached answer only when errorBody() is called. Nothing parsed is kept, so each
 * call reads the body anew.
 */
#include "core/network/api_exception.h"

namespace corvanta {

namespace {

std::optional<QString> textField(const JsonObject &body, QLatin1String key)
{
    const JsonValue value = body.value(key);
    // A "code" sent as the number 503 counts as absent; it is not converted to text.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

const char *apiErrorKindName(ApiErrorKind kind)
{
    switch (kind) {
    case ApiErrorKind::ConnectionTimeout:
        return "connection time-out";
    case ApiErrorKind::SendTimeout:
        return "send time-out";
    case ApiErrorKind::ReceiveTimeout:
        return "receive time-out";
    case ApiErrorKind::BadCertificate:
        return "bad certificate";
    case ApiErrorKind::BadResponse:
        return "bad response";
    case ApiErrorKind::Cancelled:
        return "cancelled";
    case ApiErrorKind::ConnectionError:
        return "connection error";
    case ApiErrorKind::Unknown:
        return "unknown";
    }
    return "unknown";
}

// _what is built from the member _detail, because the parameter has been moved from by then;
// _detail must therefore stay declared before _what.
ApiException::ApiException(ApiErrorKind kind, QString detail, std::optional<ApiResponse> response)
    : _kind(kind)
    , _detail(std::move(detail))
    , _response(std::move(response))
    , _what(std::string(apiErrorKindName(kind)) + ": " + _detail.toStdString())
{}

std::optional<int> ApiException::statusCode() const
{
    if (!_response)
        return std::nullopt;
    return _response->statusCode;
}

ApiErrorBody ApiException::errorBody() const
{
    // A text or null body gives no code, no message and custom false.
    if (!_response || !_response->data.isMap())
        return {};
    const JsonObject body = _response->data.toMap();
    return {textField(body, QLatin1String("code")), textField(body, QLatin1String("message")),
            body.value(QLatin1String("custom")).isTrue()};
}

} // namespace corvanta
