#pragma once

#include <QString>

namespace corvanta::test {

// A folder under the build tree where tests may leave files for a person to look at
// (screenshots of widgets). Created on first use.
QString outputPath(const QString &fileName);

} // namespace corvanta::test
