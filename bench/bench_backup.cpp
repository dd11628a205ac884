// The day's backup of a database with a file of 100,000 words, made with the
// engine's online backup into Sicherungen/; the start-up waits for nothing else.
#include "store/backups.h"
#include "store/database.h"
#include "store/statements.h"

#include <QCoreApplication>
#include <QDir>
#include "benchmain.h"
#include <benchmark/benchmark.h>
#include "benchfolder.h"

namespace {
void BM_DailyBackup100k(benchmark::State &state)
{
    BenchFolder folder;
    folder.fill(createVocabularyFileStatement(QStringLiteral("Gross")), QStringLiteral("Gross"), QStringLiteral("TabName"),
                100000, [](int i) {
                    return QVariantList{QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)};
                });
    int day = 0;
    for (auto _ : state) {
        // A new day each round, so that each round copies.
        BackupTesting::setClock([day] { return QDateTime(QDate(2026, 3, 2).addDays(day), QTime(8, 0)); });
        if (!makeDailyBackupIfDue(folder.db()))
            state.SkipWithError("no copy made");
        ++day;
    }
    BackupTesting::setClock({});
}
} // namespace

BENCHMARK(BM_DailyBackup100k)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

extern const BenchApplication benchApplication = BenchApplication::Core;
