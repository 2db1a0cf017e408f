#pragma once

#include "core/router/route_definition.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace corvanta {

// The shell that frames every signed-in page.
inline const QString kAppShell = QStringLiteral("app");

// Every route of the application in matching order: the splash page, the signed-out pages, then
// the signed-in pages of the app shell. A fixed path stands before a pattern that could take it
// ("/purchases/new" before "/purchases/:id").
const QList<RouteDefinition> &appRoutes();

// True when the path (without query) is one of the application's routes.
bool isAppRoutePath(QStringView path);

} // namespace corvanta
