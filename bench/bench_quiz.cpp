// The vocabulary quiz on a file of 100,000 words: opening the quiz window (its rows
// read, the first word shown), and the part of a check step that runs after the
// feedback window (count, draw, move, labels).
#include "platform/form.h"
#include "platform/programfolder.h"
#include "shell/startup.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "vocabulary/frmVokAb.h"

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
    for (auto _ : state) {
        ++AskedCount;
        ++RightCount;
        quiz->nextWord();
    }
    if (quiz->NumRows != 100000)
        state.SkipWithError("wrong row count");
    closeQuiz();
}
} // namespace

BENCHMARK(BM_OpenQuiz100k)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CheckStep100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

extern const BenchApplication benchApplication = BenchApplication::Windows;
