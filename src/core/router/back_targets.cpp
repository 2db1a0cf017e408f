/*
 * Works out where back leads from the location's text alone, without a history of visited pages.
 * An explicit return target wins; otherwise the path decides. withReturnTo() writes the query
 * value that returnToOf() later reads and checks against the route table.
 */
#include "core/router/back_targets.h"

#include "core/router/app_routes.h"
#include "core/router/route_location.h"

namespace corvanta {

namespace {

const QString kReturnTo = QStringLiteral("returnTo");

std::optional<QString> reportsWithPeriod(const RouteLocation &productSales)
{
    RouteLocation reports{QStringLiteral("/reports"), {}};
    for (const QString &key :
         {QStringLiteral("period"), QStringLiteral("customFrom"), QStringLiteral("customTo")}) {
        // A period value that is absent is left out, not written empty.
        if (const std::optional<QString> value = productSales.queryValue(key))
            reports.setQueryValue(key, *value);
    }
    return reports.toString();
}

} // namespace

std::optional<QString> backTargetFor(QStringView location)
{
    if (std::optional<QString> target = returnToOf(location))
        return target;

    const RouteLocation parsed = RouteLocation::parse(location);
    const QStringList segments = parsed.pathSegments();
    // Must precede the general rule below, which would lead "/purchases/7/pay" to "/purchases"
    // instead of "/purchases/7".
    if (segments.size() == 3 && segments[0] == u"purchases" && segments[2] == u"pay")
        return QStringLiteral("/purchases/") + segments[1];
    if (parsed.path == u"/reports/product-sales")
        return reportsWithPeriod(parsed);
    if (segments.size() >= 2)
        return u'/' + segments[0];
    return std::nullopt;
}

QString withReturnTo(QStringView target, QStringView current)
{
    RouteLocation location = RouteLocation::parse(target);
    location.setQueryValue(kReturnTo, current.toString());
    return location.toString();
}

std::optional<QString> returnToOf(QStringView location)
{
    const std::optional<QString> value = RouteLocation::parse(location).queryValue(kReturnTo);
    // A leading "//" would name a host instead of a path.
    if (!value || !value->startsWith(u'/') || value->startsWith(QStringLiteral("//")))
        return std::nullopt;
    // Only the path is looked up, but the value is returned with its query.
    if (!isAppRoutePath(RouteLocation::parse(*value).path))
        return std::nullopt;
    return value;
}

} // namespace corvanta
