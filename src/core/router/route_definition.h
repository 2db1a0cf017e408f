#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>

namespace corvanta {

// One route of the router: a path pattern whose ":name" segments take one non-empty segment
// each, the title a page shows until its screen is registered, and the shell that frames its
// pages (empty: shown on its own).
struct RouteDefinition
{
    QString path;
    QString title;
    QString shell;

    friend bool operator==(const RouteDefinition &, const RouteDefinition &) = default;
};

// The parameters (decoded) when the path has the pattern's segments, nothing otherwise.
// Literal segments compare as written, letter case included.
std::optional<QHash<QString, QString>> matchRoutePattern(QStringView pattern, QStringView path);

} // namespace corvanta
