/*
 * Percent-encodes outside text for use in URLs, as UTF-8 bytes: "é" becomes "%C3%A9", and "a/b"
 * becomes "a%2Fb".
 */
#include "core/network/url_encoding.h"

#include <QUrl>

#include <stdexcept>

namespace corvanta {

QString encodePathSegment(const QString &value)
{
    if (value == QLatin1String(".") || value == QLatin1String(".."))
        throw std::invalid_argument("a path segment cannot be \".\" or \"..\"");
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QByteArray percentEncodedQueryComponent(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

} // namespace corvanta
