// The credits: one transparent copy of a view-sized rectangle (both ways of doing
// it), one whole frame of the loop, and the scrolling itself in a shown window,
// measured as frames a second and the share of one core the process uses.
#include "about/creditspicture.h"
#include "about/drawtransparent.h"
#include "about/frmCredit.h"
#include "platform/form.h"
#include "platform/picturebox.h"
#include "shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include "benchmain.h"
#include <sys/resource.h>

namespace {
// 206 × 140 of the credits over 206 × 140 of a page, as one frame draws them.
void BM_DrawTransparent(benchmark::State &state)
{
    const bool device = state.range(0) != 0;
    Bitmap credits(creditsPicture());
    auto page = Bitmap::colour(206, 140);
    page->image().fill(Qt::white);
    Surface src(&credits);
    Surface dst(page.get(), device);
    int row = 0;
    for (auto _ : state) {
        DrawTransparent(dst, 0, 0, 206, 140, src, 0, row, BlackColour);
        row = (row + 7) % (774 - 140);
        benchmark::DoNotOptimize(page->image().constBits());
    }
    state.SetLabel(device ? "device transparency" : "masks");
}

// One pass of the loop's drawing: clear, background, one or two transparent copies.
void BM_CreditsFrame(benchmark::State &state)
{
    auto *credits = Forms::load<frmCredit>();
    credits->restartRoll();
    for (auto _ : state)
        credits->rollFrame();
    Forms::discardAll();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The real loop in a shown window for a few seconds: frames shown per second
// (repaints of the view) and process CPU time over wall time. The loop runs inside
// the window's activation, so the measurement is taken by timers that fire in it.
void BM_ScrollingCredits(benchmark::State &state)
{
    constexpr int SettleMs = 500, MeasureMs = 4000;
    for (auto _ : state) {
        struct PaintCounter : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++count;
                return false;
            }
        } paints;
        double cpu0 = 0, cpu = 0, seconds = 0;
        bool rolling = false;
        QElapsedTimer wall;

        auto *credits = Forms::show<frmCredit>();
        credits->picCredits->installEventFilter(&paints);
        QTimer::singleShot(SettleMs, [&] {
            rolling = credits->isRolling();
            paints.count = 0;
            cpu0 = cpuSeconds();
            wall.start();
        });
        QTimer::singleShot(SettleMs + MeasureMs, [&] {
            seconds = double(wall.nsecsElapsed()) / 1e9;
            cpu = cpuSeconds() - cpu0;
            credits->picCredits->removeEventFilter(&paints);
            credits->close();
        });
        QEventLoop wait;
        QObject::connect(credits, &Form::dismissed, &wait, &QEventLoop::quit);
        wait.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!rolling || seconds <= 0) {
            state.SkipWithError("the credits do not scroll");
            return;
        }
        state.counters["frames_per_second"] = paints.count / seconds;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / seconds;
    }
}
} // namespace

BENCHMARK(BM_DrawTransparent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollingCredits)->Unit(benchmark::kMillisecond)->Iterations(1);

// A real display when there is one (the scrolling is about showing frames).
extern const BenchApplication benchApplication = BenchApplication::WindowsOnDisplay;
