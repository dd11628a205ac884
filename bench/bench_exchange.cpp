// Word lists of other programs with 100,000 pairs: reading and importing a CSV file
// into a new file, exporting a file to each format, and the import window's preview.
// And the memory a list of a million lines takes while it is checked and imported:
// the peak resident size grown during the import, reported as peak_growth_MB.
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

QString writeList(const QString &folder, int lines)
{
    const QString path = folder + QStringLiteral("/liste.csv");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write("F-Vok;D-Vok\r\n");
    for (int i = 0; i < lines; ++i)
        out.write("l'élève n° " + QByteArray::number(i) + ";\"der Schüler; Nr. " + QByteArray::number(i) + "\"\r\n");
    return path;
}

void BM_Import100k(benchmark::State &state)
{
    int round = 0;
    Folder folder;
    const QString list = writeList(folder.dir.path(), Pairs);
    for (auto _ : state) {
        // As the windows and the command line do: check the list, then write it.
        const ImportCheck check = checkWordList(list, FileType::Vocabulary);
        importWordList(list, check, FileType::Vocabulary, QStringLiteral("Gross_%1").arg(++round), true, false, {}, folder.db());
    }
}

// The resident size the process has reached at its peak, in bytes.
qint64 peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

qint64 resident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

void BM_ImportMillionLinesMemory(benchmark::State &state)
{
    Folder folder;
    const QString list = writeList(folder.dir.path(), 1000000);
    int round = 0;
    for (auto _ : state) {
        // The peak is measured from here: writing "5" to clear_refs resets it.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        reset.close();
        const qint64 before = resident();
        const ImportCheck check = checkWordList(list, FileType::Vocabulary);
        const ImportResult result =
            importWordList(list, check, FileType::Vocabulary, QStringLiteral("Million_%1").arg(++round), true, false, {}, folder.db());
        state.counters["peak_growth_MB"] = double(peakResident() - before) / (1024.0 * 1024.0);
        state.counters["rows"] = double(result.imported);
        state.counters["file_MB"] = double(QFile(list).size()) / (1024.0 * 1024.0);
    }
}

void BM_Export100k(benchmark::State &state)
{
    Folder folder;
    const QString list = writeList(folder.dir.path(), Pairs);
    importWordList(list, checkWordList(list, FileType::Vocabulary), FileType::Vocabulary, QStringLiteral("Gross"), true,
                   false, {}, folder.db());
    const int format = int(state.range(0));
    for (auto _ : state) {
        const QVector<QStringList> back = exportRows(FileType::Vocabulary, QStringLiteral("Gross"), folder.db());
        const QByteArray bytes = format == 0   ? wordlists::writeCsv(FileType::Vocabulary, back)
                                 : format == 1 ? wordlists::writeTsv(back)
                                               : wordlists::writeKvtml(FileType::Vocabulary, QStringLiteral("Gross"), back);
        benchmark::DoNotOptimize(bytes.size());
    }
}

void BM_Preview100k(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeList(dir.path(), Pairs);
    for (auto _ : state) {
        // As the import window does: the first rows only.
        const wordlists::Table table = previewWordList(path, 20);
        benchmark::DoNotOptimize(table.rows.size());
    }
}
} // namespace

BENCHMARK(BM_ImportMillionLinesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Export100k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Preview100k)->Unit(benchmark::kMillisecond)->Repetitions(3);

extern const BenchApplication benchApplication = BenchApplication::Core;
