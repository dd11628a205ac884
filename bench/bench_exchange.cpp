// Word lists of other programs with 100,000 pairs: reading and importing a CSV file
// into a new file, exporting a file to each format, and the import window's preview.
#include "platform/programfolder.h"
#include "store/exchange.h"
#include "store/wordlists.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include "benchmain.h"
#include "benchfolder.h"

namespace {
constexpr int Pairs = 100000;

using Folder = BenchFolder;

QByteArray bigList()
{
    QByteArray csv = "F-Vok;D-Vok\r\n";
    for (int i = 0; i < Pairs; ++i)
        csv += "l'élève n° " + QByteArray::number(i) + ";\"der Schüler; Nr. " + QByteArray::number(i) + "\"\r\n";
    return csv;
}

void BM_Import100k(benchmark::State &state)
{
    const QByteArray csv = bigList();
    int round = 0;
    Folder folder;
    for (auto _ : state) {
        const wordlists::Table table = wordlists::read(csv);
        const QVector<int> mapping = wordlists::defaultMapping(table, wordlists::Kind::Vocabulary);
        QVector<QStringList> rows;
        rows.reserve(table.rows.size());
        for (const QStringList &fields : table.rows)
            rows.append(wordlists::mapRow(fields, mapping));
        importRows(FileType::Vocabulary, QStringLiteral("Gross_%1").arg(++round), true, rows, {}, folder.db());
    }
}

void BM_Export100k(benchmark::State &state)
{
    Folder folder;
    const wordlists::Table table = wordlists::read(bigList());
    QVector<QStringList> rows(table.rows.begin(), table.rows.end());
    importRows(FileType::Vocabulary, QStringLiteral("Gross"), true, rows, {}, folder.db());
    const int format = int(state.range(0));
    for (auto _ : state) {
        const QVector<QStringList> back = exportRows(FileType::Vocabulary, QStringLiteral("Gross"), folder.db());
        const QByteArray bytes = format == 0   ? wordlists::writeCsv(wordlists::Kind::Vocabulary, back)
                                 : format == 1 ? wordlists::writeTsv(back)
                                               : wordlists::writeKvtml(wordlists::Kind::Vocabulary, QStringLiteral("Gross"), back);
        benchmark::DoNotOptimize(bytes.size());
    }
}

void BM_Preview100k(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/gross.csv");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bigList());
    out.close();
    for (auto _ : state) {
        // As the import window does: the file's head only, the first rows of it.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const wordlists::Table table = wordlists::read(file.read(256 * 1024), 20);
        benchmark::DoNotOptimize(table.rows.size());
    }
}
} // namespace

BENCHMARK(BM_Import100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Export100k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Preview100k)->Unit(benchmark::kMillisecond)->Repetitions(3);

extern const BenchApplication benchApplication = BenchApplication::Core;
