// Start-up time and peak memory of the program against a bare main window with a
// child-window area, each a fresh process per iteration. Run under a display
// (bench/run.sh starts Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace {
double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void startOnce(benchmark::State &state, const char *mode)
{
    double peakKb = 0;
    for (auto _ : state) {
        // The program runs from its own folder, beside its database.
        const std::string cmd = std::string("cd '") + PROGRAM_DIR + "' && '" + PROBE + "' " + mode + " "
                                + std::to_string(nowMs());
        FILE *p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot start the probe");
            return;
        }
        double ms = -1;
        long kb = 0;
        const int got = std::fscanf(p, "%lf %ld", &ms, &kb);
        pclose(p);
        if (got != 2) {
            state.SkipWithError("the probe did not paint (no display?)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        peakKb = std::max(peakKb, double(kb));
    }
    state.counters["peak_MB"] = peakKb / 1024.0;
}

void BM_StartupSprachwabe(benchmark::State &state) { startOnce(state, "sprachwabe"); }
void BM_StartupBareMdi(benchmark::State &state) { startOnce(state, "bare"); }
} // namespace

// Repetitions report mean, median and spread; the median is the figure to compare.
BENCHMARK(BM_StartupBareMdi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(BM_StartupSprachwabe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

BENCHMARK_MAIN();
