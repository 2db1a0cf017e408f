// The cold load of a store's offline catalogue of 10,000, 100,000 and 1,000,000 generated products:
// from the rows stored in the database to an indexed pool on the UI thread, as after a start or a
// write of the whole catalogue. With it the process's resident memory: once the pool is loaded and
// the load's leftovers are returned ("resident_mb"), and the most during the load ("peak_mb"); the
// "_growth" counters are the same less the process before the load. "cpu_ms" is the processor time
// of every thread over the load: well above the time when the load uses every core; "system_ms" is
// its part in the kernel and "page_faults" the fresh pages the load was given. "fresh_page_us" is
// what this machine charges for a fresh page, measured apart, and "cpu_less_pages_ms" the load's
// processor time less that price of its pages: on a virtual machine a page can cost many times
// what it costs on the shop's own computer, and a large catalogue takes hundreds of thousands of
// them. Medians of three loads; each load reads the same stored catalogue with a fresh set of
// pools. The aim of "cpu_ms" is 1 s at 100,000 products and 10 s at 1,000,000 ("aim_cpu_ms").
// "statement_ms" is how long a statement issued as the load begins waits for its answer: the
// database goes on with other work while the catalogue is read.
#include "core/db/app_database.h"
#include "core/offline/catalog_pools.h"
#include "core/platform/clock.h"
#include "core/platform/free_heap.h"

#include "resident_memory.h"
#include "saved_shop.h"

#include <QTemporaryDir>
#include <QThreadPool>

#include <QCoroFuture>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace corvanta;

namespace {

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The processor time spent in the kernel for the process, and the pages it was given: on a virtual
// machine each fresh page can cost microseconds, which the load's share of the processor shows.
struct KernelUsage
{
    double systemMs = 0;
    long pageFaults = 0;

    static KernelUsage now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return {double(usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_stime.tv_usec) / 1e3,
                usage.ru_minflt + usage.ru_majflt};
    }
    KernelUsage operator-(const KernelUsage &before) const
    {
        return {systemMs - before.systemMs, pageFaults - before.pageFaults};
    }
};

// The processor time, in microseconds, of the first write to each page of fresh memory: the kernel
// supplying the page, and whatever the machine's host adds. Ordinary pages, as the heap gets them.
double freshPageUs()
{
    constexpr size_t kPages = 16384;
    const auto pageSize = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = kPages * pageSize;
    void *const memory =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    madvise(memory, bytes, MADV_NOHUGEPAGE);
    auto *const first = static_cast<volatile char *>(memory);
    const double before = processCpuMs();
    for (size_t page = 0; page < kPages; ++page)
        first[page * pageSize] = 1;
    const double spent = processCpuMs() - before;
    munmap(memory, bytes);
    return spent * 1e3 / double(kPages);
}

// The database file of a saved catalogue of `count` products, made once per run.
QString databaseOf(int count)
{
    static QTemporaryDir dir;
    static std::map<int, QString> saved;
    auto found = saved.find(count);
    if (found == saved.end()) {
        const QString path = dir.filePath(QStringLiteral("catalogue-%1.sqlite").arg(count));
        bench::saveCatalogue(path, count);
        found = saved.emplace(count, path).first;
    }
    return found->second;
}

void BM_ColdLoad(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString path = databaseOf(count);
    // What making the catalogue left behind does not count.
    returnFreeHeap();
    SystemClock clock;
    AppDatabase database(path, clock);
    // Opens the file, so that the load finds it open as after a start.
    QCoro::waitFor(qCoro(database.loadDeltaCursor(bench::kShopStore)).waitForFinished());
    double idle = 0;
    double resident = 0;
    double peak = 0;
    double cpu = 0;
    KernelUsage kernel;
    double pageUs = 0;
    double statementMs = 0;
    for (auto _ : state) {
        auto pools = std::make_unique<CatalogPools>(database);
        idle = bench::residentMiB();
        bench::resetPeakResident();
        const KernelUsage kernelBefore = KernelUsage::now();
        const double cpuBefore = processCpuMs();
        const auto start = std::chrono::steady_clock::now();
        QCoro::Task<CatalogPoolPtr> loading = pools->pool(bench::kShopStore);
        // A statement issued as the load begins, as a sale's write or a screen's read may be.
        std::atomic<std::chrono::steady_clock::time_point> answered;
        QFuture<void> statement =
            database.loadDeltaCursor(bench::kShopStore)
                .then(QtFuture::Launch::Sync, [&answered](const std::optional<DeltaCursor> &) {
                    answered = std::chrono::steady_clock::now();
                });
        CatalogPoolPtr pool = QCoro::waitFor(std::move(loading));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        statement.waitForFinished();
        statementMs = std::chrono::duration<double, std::milli>(answered.load() - start).count();
        // What the load left behind is given back after the pool is handed over.
        QThreadPool::globalInstance()->waitForDone();
        cpu = processCpuMs() - cpuBefore;
        kernel = KernelUsage::now() - kernelBefore;
        resident = bench::residentMiB();
        peak = bench::peakResidentMiB();
        if (pool->size() != count)
            state.SkipWithError("the pool lost products");
        state.PauseTiming();
        pool.reset();
        pools.reset();
        // The pool is freed off the UI thread: done before the next load is counted.
        QThreadPool::globalInstance()->waitForDone();
        returnFreeHeap();
        pageUs = freshPageUs();
        state.ResumeTiming();
    }
    state.counters["resident_mb"] = resident;
    state.counters["peak_mb"] = peak;
    state.counters["resident_growth_mb"] = resident - idle;
    state.counters["peak_growth_mb"] = peak - idle;
    state.counters["cpu_ms"] = cpu;
    state.counters["system_ms"] = kernel.systemMs;
    state.counters["page_faults"] = double(kernel.pageFaults);
    state.counters["fresh_page_us"] = pageUs;
    state.counters["cpu_less_pages_ms"] = cpu - double(kernel.pageFaults) * pageUs / 1e3;
    state.counters["aim_cpu_ms"] = state.range(0) >= 1'000'000 ? 10'000 : 1'000;
    state.counters["statement_ms"] = statementMs;
}

} // namespace

BENCHMARK(BM_ColdLoad)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
