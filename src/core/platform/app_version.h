#pragma once

#include <QString>

namespace corvanta {

// The program's version and its build number.
struct AppVersion
{
    QString version;
    // Empty when the platform gives none.
    QString build;
};

// Reads the platform's version text: Windows gives the version block's four numbers
// ("1.0.2.24"), other platforms may give "1.0.2+24"; any other text is a version without a build
// number.
AppVersion appVersionOf(const QString &platformText);

} // namespace corvanta
