/*
 * Compares route and path segment by segment, stopping at the first pair that differs.
 */
#include "fake_backend/route_pattern.h"

#include <QStringList>
#include <QUrl>

namespace corvanta::fake {

std::optional<QHash<QString, QString>> matchRoute(const QString &route, const QString &path)
{
    // Empty parts are kept, so "/products/" has three segments and does not match "/products" with
    // two.
    const QStringList routeSegments = route.split(QLatin1Char('/'));
    const QStringList pathSegments = path.split(QLatin1Char('/'));
    if (routeSegments.size() != pathSegments.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < routeSegments.size(); ++i) {
        const QString &expected = routeSegments.at(i);
        const QString &actual = pathSegments.at(i);
        // Decoding after the split keeps "a%2Fb" one segment, giving "a/b"; an empty segment fails
        // the comparison below.
        if (expected.startsWith(QLatin1Char(':')) && !actual.isEmpty())
            params.insert(expected.mid(1), QUrl::fromPercentEncoding(actual.toUtf8()));
        else if (expected != actual)
            return std::nullopt;
    }
    return params;
}

} // namespace corvanta::fake
