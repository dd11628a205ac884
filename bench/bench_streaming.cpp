// A list of a million words through the real program: importing it from KVTML (a
// grade on every tenth entry) and from CSV, exporting it to each format, and
// --lernstand on it. Each run is a process of its own; its peak resident size
// (getrusage of the child) is reported as peak_MB beside the time. Each should stay
// well under 100 MB, whatever the length of the list.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include "benchmain.h"

// posix_spawn is given this environment, so the child sees the same variables as the benchmark.
extern char **environ;

namespace {
constexpr int Words = 1000000;

// code stays -1 when the spawn or the wait fails, or when the child did not exit normally. seconds
// runs from just before the spawn until the wait returns.
struct Outcome {
    int code = -1;
    double seconds = 0;
    double peakMB = 0;
};

// Runs the program with its arguments, output thrown away, and waits for it.
Outcome runProgram(const QString &program, const QStringList &args)
{
    // argv points into the data of these byte arrays, so bytes must not change or go away before
    // posix_spawn has run.
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &a : args)
        bytes.append(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to /dev/null, which keeps the program's output out of the
    // benchmark report. Standard error is left as it is.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    Outcome out;
    // posix_spawn does not search PATH, so argv[0] must be a full path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 returns the usage of this one child. On Linux ru_maxrss is in kilobytes, so a
        // child peaking at 51,200 kB reports 50 MB.
        if (wait4(pid, &status, 0, &usage) == pid) {
            out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            out.peakMB = double(usage.ru_maxrss) / 1024.0;
        }
    }
    // The time is taken even when the spawn or the wait failed, so a failed run still has a
    // duration.
    out.seconds = double(timer.nsecsElapsed()) / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    return out;
}

// The program beside a database of its own, the two lists, and the list imported
// once already for the exports and --lernstand.
struct Setup {
    QTemporaryDir dir;
    QString program, kvtml, csv;

    Setup()
    {
        // The program is copied next to db1.mdb so that it finds its own database in its folder.
        program = dir.filePath(QStringLiteral("sprachwabe"));
        QFile::copy(QStringLiteral(PROGRAM), program);
        QFile::copy(QStringLiteral(DELIVERED_DB), dir.filePath(QStringLiteral("db1.mdb")));
        // Setting owner read and write lets the program write to the copy, whatever permissions
        // the copy kept.
        QFile::setPermissions(dir.filePath(QStringLiteral("db1.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        kvtml = dir.filePath(QStringLiteral("million.kvtml"));
        QFile k(kvtml);
        k.open(QIODevice::WriteOnly);
        k.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" "
                "\"http://edu.kde.org/kvtml/kvtml2.dtd\">\n<kvtml version=\"2.0\">\n<identifiers>\n"
                " <identifier id=\"0\"><name>Französisch</name><locale>fr</locale></identifier>\n"
                " <identifier id=\"1\"><name>Deutsch</name><locale>de</locale></identifier>\n</identifiers>\n<entries>\n");
        QByteArray block;
        for (int i = 0; i < Words; ++i) {
            const QByteArray n = QByteArray::number(i);
            block += " <entry id=\"" + n + "\">\n  <translation id=\"0\"><text>l'élève n° " + n + "</text>";
            // Entries 0, 10, 20 and so on get a grade: 100,000 of the million.
            if (i % 10 == 0)
                block += "<grade fromid=\"1\"><currentgrade>3</currentgrade><count>5</count><errorcount>1</errorcount>"
                         "<date>2026-12-01T08:00:00</date></grade>";
            block += "</translation>\n  <translation id=\"1\"><text>der Schüler Nr. " + n + "</text></translation>\n </entry>\n";
            // The buffer is flushed each time it passes 1 << 20 bytes (1,048,576), so building a
            // million entries never holds the whole file in memory.
            if (block.size() > 1 << 20) {
                k.write(block);
                block.clear();
            }
        }
        k.write(block + "</entries>\n</kvtml>\n");
        k.close();
        csv = dir.filePath(QStringLiteral("million.csv"));
        QFile c(csv);
        c.open(QIODevice::WriteOnly);
        block = "F-Vok;D-Vok\r\n";
        for (int i = 0; i < Words; ++i) {
            // The German text is quoted because it contains the separator ";". Lines end in CRLF
            // below the header row that names the two columns.
            block += "l'élève n° " + QByteArray::number(i) + ";\"der Schüler; Nr. " + QByteArray::number(i) + "\"\r\n";
            if (block.size() > 1 << 20) {
                c.write(block);
                block.clear();
            }
        }
        c.write(block);
        c.close();
        // The KVTML list is imported once as "Million" so that the export and --lernstand
        // benchmarks have a list to work on. The outcome of this run is not checked.
        runProgram(program, {QStringLiteral("--importieren"), kvtml, QStringLiteral("--name"), QStringLiteral("Million")});
    }
};

// The function-local static builds the setup on the first benchmark that asks for it. All three
// benchmarks then share that one setup.
Setup &setup()
{
    static Setup s;
    return s;
}

void report(benchmark::State &state, const Outcome &o)
{
    state.SetIterationTime(o.seconds);
    state.counters["peak_MB"] = o.peakMB;
    state.counters["exit"] = o.code;
    // Any nonzero exit code marks the run as failed. The code is also shown in the exit counter.
    if (o.code != 0)
        state.SkipWithError("the program failed");
}

void BM_ImportMillion(benchmark::State &state)
{
    Setup &s = setup();
    // Argument 1 imports the KVTML file and argument 0 the CSV file.
    const bool kvtml = state.range(0) == 1;
    int round = 0;
    for (auto _ : state) {
        // Each round uses a new name, such as "Kvtml_1" or "Csv_1", so each import makes a list of
        // its own.
        const QString name = QStringLiteral("%1_%2").arg(kvtml ? QStringLiteral("Kvtml") : QStringLiteral("Csv")).arg(++round);
        report(state, runProgram(s.program, {QStringLiteral("--importieren"), kvtml ? s.kvtml : s.csv,
                                             QStringLiteral("--name"), name}));
    }
    state.SetLabel(kvtml ? "kvtml" : "csv");
}

void BM_ExportMillion(benchmark::State &state)
{
    Setup &s = setup();
    static const char *const endings[] = {"csv", "tsv", "kvtml"};
    // The argument picks the ending: 0 gives aus.csv, 1 aus.tsv and 2 aus.kvtml, all in the
    // temporary folder.
    const QString target = s.dir.filePath(QStringLiteral("aus.") + QLatin1String(endings[state.range(0)]));
    for (auto _ : state)
        report(state, runProgram(s.program, {QStringLiteral("--exportieren"), QStringLiteral("Million"), target}));
    state.SetLabel(endings[state.range(0)]);
}

void BM_LernstandMillion(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state)
        report(state, runProgram(s.program, {QStringLiteral("--lernstand"), QStringLiteral("Million")}));
}
} // namespace

// Each benchmark runs once per argument, because each run is a whole process working through a
// million words. The times come from runProgram through SetIterationTime.
BENCHMARK(BM_ImportMillion)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportMillion)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LernstandMillion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// No windows are needed here, because the benchmarks only spawn the program and wait for it.
extern const BenchApplication benchApplication = BenchApplication::Core;
