// The Lernkartei on a file of 100,000 words, half of them due today:
// composing the day's round, one answer (judged, explained, planned by the memory
// model, written to the card with its row in the answer log), and opening the
// progress window with its charts. Then the same with a year's answer log of a
// million rows: one answer, the progress window with its Fehlerbild and
// Problemwörter, and what the log adds to the size of db1.mdb.
#include "drill/lernkartei.h"
#include "lernkartei/lernfortschritt.h"
#include "platform/form.h"
#include "shell/startup.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/lernkarteistore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <ctime>

#include <QApplication>
#include <QLabel>
#include "benchmain.h"
#include <benchmark/benchmark.h>
#include "benchfolder.h"

namespace {
constexpr int Words = 100000;

// Wall and CPU time of the timed part of a benchmark, each per iteration, set beside
// the target in milliseconds: a loaded machine shows in the wall time alone, a slow
// disk in the wall time of a commit.
class AgainstTarget {
public:
    AgainstTarget(benchmark::State &state, double targetMs) : m_state(state), m_target(targetMs) {}
    void start()
    {
        m_wall.start();
        m_cpu0 = cpuNow();
    }
    void stop()
    {
        m_wallNs += m_wall.nsecsElapsed();
        m_cpuNs += cpuNow() - m_cpu0;
        ++m_n;
    }
    ~AgainstTarget()
    {
        if (m_n == 0)
            return;
        const double wall = double(m_wallNs) / m_n / 1e6, cpu = double(m_cpuNs) / m_n / 1e6;
        m_state.counters["wall_ms"] = wall;
        m_state.counters["cpu_ms"] = cpu;
        m_state.counters["target_ms"] = m_target;
        m_state.SetLabel(wall <= m_target  ? "target met"
                         : cpu <= m_target ? "target met in CPU time, not in wall time"
                                           : "target missed");
    }

private:
    static qint64 cpuNow()
    {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    benchmark::State &m_state;
    double m_target;
    QElapsedTimer m_wall;
    qint64 m_cpu0 = 0, m_wallNs = 0, m_cpuNs = 0;
    int m_n = 0;
};
const QString File = QStringLiteral("Gross");

struct Folder : BenchFolder {
    Folder()
    {
        fill(createVocabularyFileStatement(File), File, QStringLiteral("TabName"), Words, [](int i) {
            return QVariantList{QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)};
        });
        // Every second word learned before: due from 40 days ago up to today, in all boxes.
        QVector<lernkartei::Card> cards;
        const QDate today = QDate::currentDate();
        for (int i = 0; i < Words; i += 2) {
            lernkartei::Card c;
            c.key = lernkartei::keyOf({QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)});
            c.box = 1 + (i / 2) % 6;
            c.due = today.addDays(-((i / 2) % 41));
            c.right = 3;
            c.wrong = 1;
            c.last = QDateTime(today.addDays(-50), QTime(9, 0));
            c.firstAsked = today.addDays(-60);
            cards.append(c);
        }
        lernkartei::Store(db()).writeAll(File, Direction::GermanToFrench, cards);
    }
};

const int LogRows = qEnvironmentVariableIntValue("SPRACHWABE_BENCH_LOG_ROWS") > 0
                          ? qEnvironmentVariableIntValue("SPRACHWABE_BENCH_LOG_ROWS")
                          : 1000000;

// The folder above and a million answers in the log: every learned word answered
// about twenty times over the last year, one answer in six wrong (a near miss of
// some kind or none), most of them the day's first; each row with the card's state
// after it, as the Lernkartei writes it.
struct LoggedFolder : Folder {
    qint64 bytesBefore = 0, bytesAfter = 0;
    LoggedFolder()
    {
        bytesBefore = QFileInfo(db()).size();
        static const char *const kinds[] = {"akzent", "grossklein", "fehlt", "zuviel", "falsch", "vertauscht", "sonst"};
        const QDate today = QDate::currentDate();
        DirectConnection c(db());
        DirectConnection::Transaction t(c);
        answerlog::createTableIn(c);
        QSqlQuery q(c.database());
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(QString::fromLatin1(answerlog::Table), answerlog::columns().join(QStringLiteral(", "))));
        for (int i = 0; i < LogRows; ++i) {
            const int word = int(2 * ((qint64(i) * 7919) % (Words / 2)));
            const QDate day = today.addDays(-(364 - qint64(i) * 365 / LogRows));
            const bool wrong = i % 6 == 0;
            const QDateTime at(day, QTime(16, 0).addMSecs((i % 3600) * 1000 + i % 1000), QTimeZone::utc());
            q.bindValue(0, File);
            q.bindValue(1, int(Direction::GermanToFrench));
            q.bindValue(2, lernkartei::keyOf({QStringLiteral("mot %1").arg(word), QStringLiteral("Wort %1").arg(word)}));
            q.bindValue(3, at.toString(Qt::ISODateWithMs));
            q.bindValue(4, day.toString(Qt::ISODate));
            q.bindValue(5, wrong ? 0 : (i % 10 == 1 ? 1 : 2));
            q.bindValue(6, wrong && i % 4 ? QString::fromLatin1(kinds[(i / 6) % 7]) : QStringLiteral(""));
            q.bindValue(7, 1500 + i % 9000);
            q.bindValue(8, i % 8 ? 1 : 0);
            q.bindValue(9, 1.0 + (i % 3000) / 10.0);
            q.bindValue(10, 2.0 + (i % 80) / 10.0);
            q.bindValue(11, day.addDays(1 + i % 40).toString(Qt::ISODate));
            q.bindValue(12, QString::fromLatin1(answerlog::Writing));
            q.bindValue(13, 0);
            if (!q.exec())
                qFatal("the answer log cannot be written: %s", qPrintable(q.lastError().text()));
        }
        t.commit();
        c.release();
        bytesAfter = QFileInfo(db()).size();
    }
};

void BM_ComposeRound100k(benchmark::State &state)
{
    Folder folder;
    drill::Lernkartei kartei(Direction::GermanToFrench, File, {},
                              [] { return QDateTime::currentDateTime(); }, folder.db());
    AgainstTarget clock(state, 20);
    for (auto _ : state) {
        clock.start();
        kartei.startRound();
        benchmark::DoNotOptimize(kartei.round().current());
        clock.stop();
    }
    if (kartei.round().size() != Words / 2 + 10)
        state.SkipWithError("the round is not the due words and ten new ones");
}

// Answers a round of the file in the database at `db` against the 2 ms target.
void answerAgainstTarget(benchmark::State &state, const QString &db)
{
    drill::Lernkartei kartei(Direction::GermanToFrench, File, {}, [] { return QDateTime::currentDateTime(); }, db);
    kartei.startRound();
    int n = 0;
    AgainstTarget clock(state, 2);
    for (auto _ : state) {
        // Every other answer almost right, so that the explanation has work to do.
        const drill::Card &card = kartei.card(kartei.round().current());
        const QString typed = ++n % 2 ? card.expected.first() : card.expected.first().left(3);
        clock.start();
        benchmark::DoNotOptimize(kartei.answer({typed}));
        clock.stop();
    }
}

void BM_Answer100k(benchmark::State &state)
{
    Folder folder;
    answerAgainstTarget(state, folder.db());
}

// The figures alone, read and counted, without the window.
void BM_ProgressFigures100k(benchmark::State &state)
{
    Folder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(drill::progressOf(Direction::GermanToFrench, File, QDate::currentDate(), 30,
                                                   folder.db()));
}

void BM_OpenProgress100k(benchmark::State &state)
{
    Folder folder;
    AgainstTarget clock(state, 300);
    for (auto _ : state) {
        clock.start();
        Lernfortschritt *w = Lernfortschritt::open(Direction::GermanToFrench, File);
        QCoreApplication::processEvents();
        clock.stop();
        if (!w || !w->lblHeute->text().endsWith(QString::number(Words / 2)))
            state.SkipWithError("the progress window does not show the due words");
        state.PauseTiming();
        Forms::unload<Lernfortschritt>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
// Made once for the benchmarks that read and write it: a million rows take minutes.
LoggedFolder &loggedFolder()
{
    static LoggedFolder folder;
    // Another benchmark's folder may have pointed the program elsewhere meanwhile.
    ProgramFolderTesting::setOverride(folder.dir.path());
    return folder;
}

// What a million rows add to db1.mdb: at most 100 MB is the target.
void BM_LogSize1M(benchmark::State &state)
{
    LoggedFolder &folder = loggedFolder();
    const double megabytes = double(folder.bytesAfter - folder.bytesBefore) / (1024.0 * 1024.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(megabytes);
    state.counters["log_MB"] = megabytes;
    state.counters["target_MB"] = 100 * double(LogRows) / 1000000;
    state.counters["bytes_per_row"] = double(folder.bytesAfter - folder.bytesBefore) / LogRows;
    // Said, not skipped: the figure is worth seeing either way.
    state.SetLabel(megabytes > 100 * double(LogRows) / 1000000 ? "target missed" : "target met");
}

// One answer on the card and its log row, with a million rows in the log already.
void BM_AnswerWithLog1M(benchmark::State &state)
{
    answerAgainstTarget(state, loggedFolder().db());
}

// What the disk's commit of one small change costs on its own, with the settings the
// program writes with: the floor under the wall time of an answer. Beside it the
// same in the write-ahead-log form with the same sync setting, which the program
// does not use (it leaves side files beside db1.mdb), to show what that would change.
void commitFloor(benchmark::State &state, bool writeAheadLog)
{
    LoggedFolder &folder = loggedFolder();
    const QString copy = folder.dir.filePath(QStringLiteral("messung.mdb"));
    QFile::remove(copy);
    QFile::copy(QStringLiteral(DELIVERED_DB), copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    {
        DirectConnection c(copy);
        c.execute(QStringLiteral("CREATE TABLE Messung (Wert INTEGER)"));
        if (writeAheadLog)
            c.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        AgainstTarget clock(state, 2);
        int n = 0;
        for (auto _ : state) {
            clock.start();
            DirectConnection::Transaction t(c);
            c.query(QStringLiteral("INSERT INTO Messung VALUES (?)"), {++n});
            t.commit();
            clock.stop();
        }
        if (writeAheadLog)
            c.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    QFile::remove(copy);
}
void BM_CommitOnDisk(benchmark::State &state) { commitFloor(state, false); }
void BM_CommitOnDiskWriteAheadLog(benchmark::State &state) { commitFloor(state, true); }

// The progress window over the log: figures, charts, Fehlerbild and Problemwörter.
void BM_OpenProgressWithLog1M(benchmark::State &state)
{
    loggedFolder();
    AgainstTarget clock(state, 300);
    for (auto _ : state) {
        clock.start();
        Lernfortschritt *w = Lernfortschritt::open(Direction::GermanToFrench, File);
        QCoreApplication::processEvents();
        clock.stop();
        if (!w || !w->lblProblemwoerter->text().contains(QStringLiteral("weitere"))) {
            state.SkipWithError("the progress window does not show the problem words");
            break;
        }
        state.PauseTiming();
        Forms::unload<Lernfortschritt>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_LogSize1M)->Iterations(1);
BENCHMARK(BM_AnswerWithLog1M)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_OpenProgressWithLog1M)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CommitOnDisk)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_CommitOnDiskWriteAheadLog)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_ComposeRound100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Answer100k)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgressFigures100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenProgress100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

extern const BenchApplication benchApplication = BenchApplication::Windows;
