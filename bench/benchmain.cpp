/*
 * Builds the application that the benchmark program's benchApplication asks for, then hands the
 * command line to Google Benchmark. The application is held in app until main returns, so it
 * outlives every benchmark that makes windows or queries.
 */
#include "benchmain.h"
#include "shell/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (benchApplication == BenchApplication::Core) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        // Windows always runs offscreen. WindowsOnDisplay runs offscreen only when DISPLAY is
        // unset.
        if (benchApplication == BenchApplication::Windows || qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto windows = std::make_unique<QApplication>(argc, argv);
        prepareApplication(*windows);
        app = std::move(windows);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
