#pragma once

#include <QMap>
#include <QString>

namespace corvanta {

// What a new ticket tells support about the program it was written from: "appVersion" (version
// "+" build number, or "unknown"), "platform", "locale" (the operating system's language) and
// "route".
QMap<QString, QString> supportDiagnostics();

} // namespace corvanta
