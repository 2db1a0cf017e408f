#include "resident_memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace corvanta::bench {

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    // Resident pages of 4 KiB.
    return fields.size() > 1 ? double(fields.at(1).toLong()) * 4 / 1024 : 0;
}

} // namespace corvanta::bench
