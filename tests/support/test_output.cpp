/*
 * Returns a full path in the folder that CORVANTA_TEST_OUTPUT names, or in a temporary one when it
 * is empty.
 */
#include "support/test_output.h"

#include <QDir>

namespace corvanta::test {

QString outputPath(const QString &fileName)
{
    QString folder = qEnvironmentVariable("CORVANTA_TEST_OUTPUT");
    if (folder.isEmpty())
        folder = QDir::temp().absoluteFilePath(QStringLiteral("corvanta-test-output"));
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(fileName);
}

} // namespace corvanta::test
