/*
 * Runs the program's benchmarks, or only a child's task when the process was started for one.
 */
#include "child_process.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // Must precede any QApplication, which reads the platform as it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A task such as start-till makes its own QApplication, and a process may hold only one.
    if (const corvanta::bench::ChildTask task = corvanta::bench::childTaskOfThisProcess())
        return task(argc, argv);
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
