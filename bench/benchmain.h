#pragma once

// The application a benchmark program runs its benchmarks in. Each program defines
// benchApplication once; the shared main() in benchmain.cpp makes that application
// and runs the benchmarks named on the command line.
enum class BenchApplication {
    Core,             // no windows: a core application
    Windows,          // windows, offscreen, prepared as the program prepares them
    WindowsOnDisplay, // the same on a real display when there is one
};

extern const BenchApplication benchApplication;
