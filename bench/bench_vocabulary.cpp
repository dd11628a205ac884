// The vocabulary entry and overview windows on a file of 100,000 pairs: the overview
// opening with its grid filled and painted, a search over both columns, the entry
// window opening, and 10,000 pairs typed one after the other (type, Tab, type, Enter).
// Resident memory is reported as a counter after the windows are open.
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "shell/startup.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "views/recordview.h"
#include "vocabulary/frmTabueber.h"
#include "vocabulary/frmVokEin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include "benchmain.h"
#include "benchfolder.h"

namespace {
constexpr int Pairs = 100000;

// Message boxes are intercepted so that none can block a benchmark. The file is also listed in the
// TabName registry and made the current table.
struct Folder : BenchFolder {
    Folder()
    {
        MessageBoxTesting::intercept(true);
        fill(createVocabularyFileStatement(QStringLiteral("Gross")), QStringLiteral("Gross"), QStringLiteral("TabName"),
             Pairs, [](int i) {
                 return QVariantList{QStringLiteral("le mot numéro %1").arg(i), QStringLiteral("das Wort Nummer %1").arg(i)};
             });
        CurrentTable = QStringLiteral("Gross");
    }
};

// Deferred deletions run first, so an unloaded window is really gone before the next iteration
// opens another one.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The VmRSS line reads like "VmRSS:   123456 kB". Taking the text after the six-character key,
// trimming it and keeping the first word gives 123456, and 123456 / 1024 is about 120.6 MB. The
// result is 0 if the file cannot be read or has no such line.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// A single folder is built on first use and shared by every benchmark in this program, so pairs
// typed in one benchmark stay in the file for the others.
Folder &folder()
{
    static Folder f;
    return f;
}

void BM_TabueberOpenAndFill(benchmark::State &state)
{
    folder();
    for (auto _ : state) {
        auto *window = Forms::show<frmTabueber>();
        // repaint paints at once, so the first painting of the grid falls inside the timed part.
        window->repaint(); // the first picture of the grid is part of opening
        if (window->Data1->gridModel()->rowCount() != Pairs)
            state.SkipWithError("the grid is not filled");
        // Reading memory, closing the window and settling are left out of the timing.
        state.PauseTiming();
        state.counters["resident_MB"] = residentMegabytes();
        Forms::unload<frmTabueber>();
        settle();
        state.ResumeTiming();
    }
}

void BM_TabueberSearch(benchmark::State &state)
{
    folder();
    // A rare word, a word in every German cell, and the empty search that marks all.
    const QString wanted[] = {QStringLiteral("numéro 4711"), QStringLiteral("Wort"), QString()};
    const QString text = wanted[state.range(0)];
    auto *window = Forms::show<frmTabueber>();
    window->txtFranzösisch->setText(text);
    int steps = 0;
    // The lambda counts every change of the progress bar over all the searches. The count is
    // divided by the number of iterations afterwards.
    QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged, window, [&steps] { ++steps; });
    for (auto _ : state) {
        window->cmdTxtSuche->click();
    }
    state.counters["bar_steps_per_search"] = double(steps) / double(state.iterations());
    state.counters["resident_MB"] = residentMegabytes();
    Forms::unload<frmTabueber>();
    settle();
}

void BM_VokEinOpen(benchmark::State &state)
{
    folder();
    for (auto _ : state) {
        auto *window = Forms::show<frmVokEin>();
        if (window->txtFranzösisch->text() != QStringLiteral("le mot numéro 0"))
            state.SkipWithError("the first pair is not shown");
        state.PauseTiming();
        Forms::unload<frmVokEin>();
        settle();
        state.ResumeTiming();
    }
}

void BM_VokEinTypePairs(benchmark::State &state)
{
    folder();
    constexpr int Typed = 10000;
    // The folder is static, so the expected count grows from round to round: after round 2 it is
    // 100,000 + 2 × 10,000 = 120,000.
    static int round = 0; // the file keeps the pairs of earlier rounds
    QElapsedTimer typing;
    qint64 typingNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *window = Forms::show<frmVokEin>();
        // Opening the window and clicking cmdEinfügen happen before timing resumes, so only the
        // typing is measured.
        window->cmdEinfügen->click();
        ++round;
        state.ResumeTiming();
        typing.start();
        for (int i = 0; i < Typed; ++i) {
            // Each pair is typed into the French box and then the German box, and Return on the
            // German box ends the pair. The round number keeps every typed pair different from
            // those of earlier rounds.
            QTest::keyClicks(window->txtFranzösisch, QStringLiteral("neu%1 %2").arg(round).arg(i));
            QTest::keyClicks(window->txtDeutsch, QStringLiteral("new%1 %2").arg(round).arg(i));
            QTest::keyClick(window->txtDeutsch, Qt::Key_Return);
        }
        typingNs += typing.nsecsElapsed();
        state.PauseTiming();
        // Each of the 10,000 pairs must have added one record. Otherwise the run is marked as
        // failed and the loop ends.
        if (window->datVokabel->cursor()->recordCount() != Pairs + Typed * round) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 pairs instead of %2")
                                               .arg(window->datVokabel->cursor()->recordCount())
                                               .arg(Pairs + Typed * round)));
            break;
        }
        state.counters["resident_MB"] = residentMegabytes();
        Forms::unload<frmVokEin>();
        settle();
        state.ResumeTiming();
    }
    // The typing time is spread over every pair typed: 25 s over one iteration is 25,000 ms /
    // 10,000 = 2.5 ms per pair.
    state.counters["ms_per_pair"] = double(typingNs) / 1e6 / (double(Typed) * double(state.iterations()));
}
} // namespace

BENCHMARK(BM_TabueberOpenAndFill)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
// The three arguments pick the rare word, the word found in every German cell, and the empty
// search from wanted.
BENCHMARK(BM_TabueberSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VokEinOpen)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_VokEinTypePairs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

extern const BenchApplication benchApplication = BenchApplication::Windows;
