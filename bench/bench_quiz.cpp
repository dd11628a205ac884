// The vocabulary quiz on a file of 100,000 words: opening the quiz window (its rows
// read, the first word shown), the part of the window's check step that runs after
// the feedback window (draw, move, labels), and the drill's own check step without
// any window (judge, count, draw, move).
#include "platform/form.h"
#include "platform/programfolder.h"
#include "shell/startup.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "vocabulary/frmVokAb.h"
#include "drill/drill.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "benchmain.h"
#include "benchfolder.h"

namespace {
struct Folder : BenchFolder {
    explicit Folder(int rows)
    {
        fill(createVocabularyFileStatement(QStringLiteral("Gross")), QStringLiteral("Gross"), QString(), rows, [](int i) {
            return QVariantList{QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)};
        });
        CurrentTable = QStringLiteral("Gross");
    }
};

void closeQuiz()
{
    Forms::unload<frmVokAb>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenQuiz100k(benchmark::State &state)
{
    Folder folder(100000);
    for (auto _ : state) {
        auto *quiz = Forms::show<frmVokAb>();
        if (quiz->Label1->text() != QLatin1String("Wort 0"))
            state.SkipWithError("the first word is not the file's first row");
        state.PauseTiming();
        closeQuiz();
        state.ResumeTiming();
    }
}

void BM_CheckStep100k(benchmark::State &state)
{
    Folder folder(100000);
    auto *quiz = Forms::show<frmVokAb>();
    for (auto _ : state)
        quiz->nextWord();
    if (quiz->drill().rowCount() != 100000)
        state.SkipWithError("wrong row count");
    closeQuiz();
}

void BM_DrillCheck100k(benchmark::State &state)
{
    Folder folder(100000);
    drill::Drill drill(Direction::GermanToFrench);
    drill.open(QStringLiteral("Gross"), databasePath());
    for (auto _ : state) {
        // The answer the pupil typed: right every other time.
        const QString typed = drill.score().asked % 2 ? drill.expected().first() : QStringLiteral("faux");
        benchmark::DoNotOptimize(drill.check({typed}));
        if (drill.drawNext() != drill::DrawOutcome::Drawn)
            state.SkipWithError("nothing drawn");
    }
    if (drill.rowCount() != 100000 || drill.score().right != drill.score().asked / 2)
        state.SkipWithError("wrong row count or score");
}
} // namespace

BENCHMARK(BM_OpenQuiz100k)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CheckStep100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DrillCheck100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

extern const BenchApplication benchApplication = BenchApplication::Windows;
