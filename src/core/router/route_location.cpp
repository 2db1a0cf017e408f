/*
 * Turns location text into a path and decoded query pairs and back again. Parsing splits on the
 * separators first and decodes each piece afterwards; writing encodes each piece before joining,
 * so separators inside a key or value survive the round trip. Both directions rely on the two
 * component functions at the end.
 */
#include "core/router/route_location.h"

#include <QUrl>

namespace corvanta {

RouteLocation RouteLocation::parse(QStringView text)
{
    // The fragment goes first, so a "?" behind the "#" cannot start a query.
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0)
        text = text.left(hash);

    RouteLocation location;
    const qsizetype mark = text.indexOf(u'?');
    location.path = text.left(mark < 0 ? text.size() : mark).toString();
    if (mark < 0)
        return location;

    for (const QStringView pair : text.mid(mark + 1).split(u'&', Qt::SkipEmptyParts)) {
        // Only the first "=" separates: "a=b=c" gives key "a" and value "b=c", and a bare "a" gets
        // an empty value.
        const qsizetype equals = pair.indexOf(u'=');
        const QStringView key = equals < 0 ? pair : pair.left(equals);
        const QStringView value = equals < 0 ? QStringView() : pair.mid(equals + 1);
        location.setQueryValue(decodeQueryComponent(key), decodeQueryComponent(value));
    }
    return location;
}

QString RouteLocation::toString() const
{
    if (query.isEmpty())
        return path;
    QString text = path + u'?';
    for (qsizetype i = 0; i < query.size(); ++i) {
        if (i > 0)
            text += u'&';
        text += encodeQueryComponent(query[i].first) + u'=' + encodeQueryComponent(query[i].second);
    }
    return text;
}

QStringList RouteLocation::pathSegments() const
{
    if (path.isEmpty() || path == u"/")
        return {};
    QStringView rest(path);
    if (rest.startsWith(u'/'))
        rest = rest.mid(1);
    // "/sales/42" gives "sales" and "42"; "/sales/" gives "sales" and an empty segment.
    QStringList segments;
    for (const QStringView segment : rest.split(u'/'))
        segments.append(segment.toString());
    return segments;
}

std::optional<QString> RouteLocation::queryValue(QStringView key) const
{
    for (const auto &[name, value] : query) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

void RouteLocation::setQueryValue(const QString &key, const QString &value)
{
    for (auto &[name, old] : query) {
        if (name == key) {
            old = value;
            return;
        }
    }
    query.append({key, value});
}

QString encodeQueryComponent(QStringView text)
{
    // Blanks are left out of the encoding and replaced next; a real "+" is "%2B" by then and
    // cannot be confused with them.
    QByteArray encoded = QUrl::toPercentEncoding(text.toString(), QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QString decodeQueryComponent(QStringView text)
{
    QByteArray bytes = text.toUtf8();
    // Must precede the percent decoding, or a "+" decoded from "%2B" would turn into a blank.
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace corvanta
