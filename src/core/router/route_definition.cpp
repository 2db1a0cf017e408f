/*
 * Compares a path with a route pattern segment by segment and collects the decoded parameters:
 * "/sales/:id" against "/sales/42" gives id = "42".
 */
#include "core/router/route_definition.h"

#include <QUrl>

namespace corvanta {

std::optional<QHash<QString, QString>> matchRoutePattern(QStringView pattern, QStringView path)
{
    const QList<QStringView> wanted = pattern.split(u'/');
    const QList<QStringView> given = path.split(u'/');
    if (wanted.size() != given.size())
        return std::nullopt;

    QHash<QString, QString> params;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i].startsWith(u':')) {
            if (given[i].isEmpty())
                return std::nullopt;
            // Decoding comes after the split, so "a%2Fb" stays one segment and yields "a/b".
            params.insert(wanted[i].mid(1).toString(),
                          QUrl::fromPercentEncoding(given[i].toUtf8()));
        } else if (wanted[i] != given[i]) {
            return std::nullopt;
        }
    }
    return params;
}

} // namespace corvanta
