/*
 * Reads the process's memory use from Linux's /proc files and from glibc's allocator, converted to
 * MiB. To get the peak of one stage, call resetPeakResident() before it and peakResidentMiB()
 * after it.
 */
#include "resident_memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvanta::bench {

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The second field is the resident page count: 25,600 pages give 100 MiB.
    const QList<QByteArray> fields = status.readAll().split(' ');
    // Resident pages of 4 KiB.
    return fields.size() > 1 ? double(fields.at(1).toLong()) * 4 / 1024 : 0;
}

double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmHWM:     123456 kB"
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void resetPeakResident()
{
    // Writing 5 resets VmHWM; if the file cannot be opened, the old peak stands.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double heapInUseMiB()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
#else
    return 0;
#endif
}

} // namespace corvanta::bench
