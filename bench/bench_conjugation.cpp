// The conjugation windows on a file of 100,000 groups: opening the entry window,
// opening the quiz, and one check step of the quiz (count, compare, correction
// window filled, score, draw, move) without a modal window.
#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKEing.h"
#include "conjugation/frmKFalsch.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "shell/startup.h"
#include "store/database.h"
#include "store/sharedvariables.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include "benchmain.h"
#include "benchfolder.h"

namespace {
constexpr int Groups = 100'000;

struct Folder : BenchFolder {
    Folder()
    {
        MessageBoxTesting::intercept(true);
        fill(createConjugationFileStatement(QStringLiteral("Gross")), QStringLiteral("Gross"), QStringLiteral("TabName2"),
             Groups, [](int i) {
                 const QString v = QStringLiteral("préférer%1").arg(i);
                 QVariantList row{v, QStringLiteral("bevorzugen%1").arg(i)};
                 for (const char *p : {"je", "tu", "il", "nous", "vous", "ils"})
                     row.append(v + QLatin1Char('-') + QLatin1String(p));
                 return row;
             });
        CurrentTable = QStringLiteral("Gross");
    }
    ~Folder() { Forms::discardAll(); }
};

void settle()
{
    // Unloaded windows are deleted on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void BM_KEingOpen(benchmark::State &state)
{
    Folder folder;
    for (auto _ : state) {
        auto *entry = Forms::show<frmKEing>();
        QApplication::processEvents(); // painted once
        state.PauseTiming();
        if (entry->txtInf->text() != QStringLiteral("préférer0"))
            state.SkipWithError("the first group is not shown");
        Forms::unload<frmKEing>();
        settle();
        state.ResumeTiming();
    }
}

void BM_KAbfrOpen(benchmark::State &state)
{
    Folder folder;
    for (auto _ : state) {
        auto *quiz = Forms::show<frmKAbfr>();
        QApplication::processEvents();
        state.PauseTiming();
        if (quiz->Text8->text() != QStringLiteral("bevorzugen0"))
            state.SkipWithError("the first group is not asked");
        Forms::unload<frmKAbfr>();
        settle();
        state.ResumeTiming();
    }
}

void BM_KAbfrCheckStep(benchmark::State &state)
{
    Folder folder;
    auto *quiz = Forms::show<frmKAbfr>();
    QApplication::processEvents();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A wrong group: the correction window opens beside the quiz (the first
        // time) or is filled anew, and nothing waits for the pupil.
        quiz->Text1->setText(QStringLiteral("faux%1").arg(++n));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        quiz->Command30->click();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    if (quiz->score().wrong != int(ms.size()) || !Forms::isLoaded(QStringLiteral("frmKFalsch")))
        state.SkipWithError("the check steps did not all run");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
} // namespace

BENCHMARK(BM_KEingOpen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KAbfrOpen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KAbfrCheckStep)->Unit(benchmark::kMillisecond)->Iterations(500);

extern const BenchApplication benchApplication = BenchApplication::Windows;
