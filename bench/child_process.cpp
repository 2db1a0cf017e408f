/*
 * Keeps tasks by name in one map and finds the task whose name the environment holds.
 */
#include "child_process.h"

#include <QByteArray>

#include <ctime>
#include <map>
#include <string>

namespace corvanta::bench {

namespace {

std::map<std::string, ChildTask> &tasks()
{
    // Built on the first call, so a static initialiser of another source file can register
    // whatever the order of initialisation.
    static std::map<std::string, ChildTask> registered;
    return registered;
}

} // namespace

bool registerChildTask(const char *name, ChildTask task)
{
    tasks()[name] = task;
    return true;
}

ChildTask childTaskOfThisProcess()
{
    const QByteArray name = qgetenv(kChildTaskVariable);
    if (name.isEmpty())
        return nullptr;
    const auto found = tasks().find(name.toStdString());
    return found == tasks().end() ? nullptr : found->second;
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace corvanta::bench
