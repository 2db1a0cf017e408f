#pragma once

#include <QtGlobal>

// A bench may time a new process of the program, started as a user starts it: the bench program
// starts itself again with a task named in the environment, and that process runs the task in
// place of the benchmarks, from its first line.
namespace corvanta::bench {

// Runs in the new process with the program's arguments; its result is the process's exit code.
using ChildTask = int (*)(int &argc, char **argv);

// The variable that names the task of a new process.
inline constexpr char kChildTaskVariable[] = "CORVANTA_BENCH_CHILD";

// Registers a task under a name, from a static initialiser of the bench that starts it.
bool registerChildTask(const char *name, ChildTask task);
// The task the environment names for this process; none for the benchmarks themselves.
ChildTask childTaskOfThisProcess();

// The machine's monotonic clock, which every process reads alike, in nanoseconds.
qint64 monotonicNs();

} // namespace corvanta::bench
