/*
 * Sorts failures in two steps: Qt's error code becomes an ApiErrorKind, and the kind tells whether
 * the network was at fault. HostNotFoundError, for example, becomes ConnectionError, which counts
 * as a network failure, while a failed TLS handshake becomes BadCertificate, which does not.
 */
#include "core/network/network_failure.h"

namespace corvanta {

ApiErrorKind transportFailureKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return ApiErrorKind::ConnectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ApiErrorKind::BadCertificate;
    // Qt sets this code after any abort(), so a caller that aborts for its own reason has to
    // remember that reason itself.
    case QNetworkReply::OperationCanceledError:
        return ApiErrorKind::Cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownProxyError:
        return ApiErrorKind::ConnectionError;
    default:
        return ApiErrorKind::Unknown;
    }
}

bool isNetworkFailure(const ApiException &failure)
{
    // Without a default, compilers can warn when a new kind is not sorted here.
    switch (failure.kind()) {
    case ApiErrorKind::ConnectionError:
    case ApiErrorKind::ConnectionTimeout:
    case ApiErrorKind::SendTimeout:
    case ApiErrorKind::ReceiveTimeout:
        return true;
    case ApiErrorKind::BadCertificate:
    case ApiErrorKind::BadResponse:
    case ApiErrorKind::Cancelled:
    case ApiErrorKind::Unknown:
        return false;
    }
    return false;
}

} // namespace corvanta
