// The class folder on the test WebDAV server (tools/start-dav-server.sh, found
// through SPRACHWABE_DAV_SERVER; bench/run.sh starts it):
// - the teacher's class view of 30 pupils with a year of answers each (30 × 20,000
//   rows in 30 × 365 day files): from a fresh start of the program, with the day
//   files it fetched before kept on disk, and the very first time, with none;
// - a pupil's daily upload over loopback: a year sent already, today's answers new.
#include "services/classfolder.h"
#include "services/classstate.h"
#include "services/classsync.h"
#include "services/webdavtransport.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/exchange.h"
#include "store/lernkarteistore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "benchmain.h"
#include <benchmark/benchmark.h>

namespace {
// 20,000 answers over 365 days is about 54.8 a day for each pupil.
constexpr int Pupils = 30;
constexpr int AnswersPerPupil = 20000;
constexpr int Days = 365;

// Reads KEY=VALUE lines from server.env in the folder named by SPRACHWABE_DAV_SERVER. A line
// without '=' or starting with it is skipped, and the value keeps everything after the first '='.
// If the variable is unset or the file is missing, the hash is empty and every benchmark skips.
QHash<QString, QString> serverEnv()
{
    QHash<QString, QString> env;
    QFile f(qEnvironmentVariable("SPRACHWABE_DAV_SERVER") + QStringLiteral("/server.env"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    return env;
}

std::unique_ptr<klasse::WebDavTransport> transport(const QHash<QString, QString> &env, const QString &folder,
                                                   const QString &user, const QString &password)
{
    // The URL is DAV_HTTPS followed by the folder path, and the certificate at DAV_CA is passed in
    // the options.
    return std::make_unique<klasse::WebDavTransport>(
        QUrl(env.value(QStringLiteral("DAV_HTTPS")) + folder), user, password,
        klasse::WebDavTransport::Options{QSslCertificate::fromPath(env.value(QStringLiteral("DAV_CA"))), 30000});
}

// A deterministic answer for pupil and index. i % 3 == 0 gives the Verben list with direction 2;
// other i give Lektion_(i % 4). So the rows name five lists: Verben and Lektion_0 to Lektion_3.
// Pupil 1, i 3 gives Verben with key word 22, since 3·7+1 = 22.
answerlog::Row row(int pupil, int i, const QDate &day)
{
    answerlog::Row r;
    r.file = i % 3 == 0 ? QStringLiteral("Verben") : QStringLiteral("Lektion_%1").arg(i % 4);
    r.direction = i % 3 == 0 ? 2 : 0;
    r.key = QStringLiteral("mot %1\x1FWort %1").arg((i * 7 + pupil) % 400);
    // 15:00 plus i % 3600 seconds, so all times fall within one hour of the day.
    r.at = QDateTime(day, QTime(15, 0).addSecs(i % 3600), Qt::UTC);
    r.day = day;
    // Every fifth combination of i and pupil takes outcome 0, the rest 2. A mistake text is set
    // only for the Wrong outcome.
    r.outcome = answerlog::Outcome((i + pupil) % 5 == 0 ? 0 : 2);
    r.mistake = r.outcome == answerlog::Outcome::Wrong ? (r.direction == 2 ? QStringLiteral("person:2,5") : QStringLiteral("akzent"))
                                                       : QStringLiteral("");
    r.milliseconds = 2000 + i % 3000;
    r.first = i % 2 == 0;
    r.stability = 3.5;
    r.difficulty = 5.0;
    r.due = day.addDays(i % 9);
    return r;
}

// A year of answers of 30 pupils as day files in the benchmark's class folder.
void layDownClass(const QString &data)
{
    // Both class-view benchmarks and both registrations call this. The static flag writes the
    // class once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir(data).removeRecursively();
    // The first day is today minus 364, so the 365 day files end today.
    const QDate first = QDate::currentDate().addDays(-Days + 1);
    for (int p = 1; p <= Pupils; ++p) {
        const QString folder = data + QStringLiteral("/abgaben/schueler%1").arg(p, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        int i = 0;
        for (int d = 0; d < Days; ++d) {
            QVector<answerlog::Row> rows;
            // The difference of two floors, so the days add up to exactly 20,000. For example, day
            // 0 gets 54 − 0 = 54 and day 1 gets 109 − 54 = 55.
            const int today = AnswersPerPupil * (d + 1) / Days - AnswersPerPupil * d / Days;
            for (int n = 0; n < today; ++n, ++i)
                rows.append(row(p, i, first.addDays(d)));
            // One file per pupil and day, named by its ISO date, e.g. schueler07/…-…-….tsv.
            QFile f(folder + QLatin1Char('/') + first.addDays(d).toString(Qt::ISODate) + QStringLiteral(".tsv"));
            if (f.open(QIODevice::WriteOnly))
                f.write(klasse::writeDayFile(rows));
        }
    }
}

void BM_ClassViewFreshStart(benchmark::State &state)
{
    const auto env = serverEnv();
    if (env.isEmpty()) {
        state.SkipWithError("no WebDAV test server (SPRACHWABE_DAV_SERVER)");
        return;
    }
    layDownClass(env.value(QStringLiteral("DAV_DATA")) + QStringLiteral("/bench"));
    // 1 keeps the fetched day files between rounds, and 0 starts each round with an empty cache.
    const bool keptBefore = state.range(0) == 1;
    QTemporaryDir cache;
    // An untimed first load fills the cache, so the timed rounds measure a start with the files on
    // disk.
    if (keptBefore)
        klasse::loadClassState(*transport(env, QStringLiteral("/bench/"), QStringLiteral("lehrer"),
                                          QStringLiteral("Lehrer-Passwort-1")),
                               cache.path(), QDate::currentDate());
    int rows = 0;
    for (auto _ : state) {
        // Emptied and recreated outside the timing, so each round fetches every day file again.
        if (!keptBefore) {
            state.PauseTiming();
            QDir(cache.path()).removeRecursively();
            QDir().mkpath(cache.path());
            state.ResumeTiming();
        }
        // A fresh start: a new connection, nothing in memory.
        const auto t = transport(env, QStringLiteral("/bench/"), QStringLiteral("lehrer"), QStringLiteral("Lehrer-Passwort-1"));
        const klasse::ClassState s = klasse::loadClassState(*t, cache.path(), QDate::currentDate());
        // One entry per pupil and list: 30 × 5 = 150.
        rows = int(s.pupils.size());
    }
    if (rows != Pupils * 5)
        state.SkipWithError("the class view did not see every pupil and list");
}

// The teacher's next look: since the last one, every pupil sent one more day.
void BM_ClassViewNextDay(benchmark::State &state)
{
    const auto env = serverEnv();
    if (env.isEmpty()) {
        state.SkipWithError("no WebDAV test server (SPRACHWABE_DAV_SERVER)");
        return;
    }
    const QString data = env.value(QStringLiteral("DAV_DATA")) + QStringLiteral("/bench");
    layDownClass(data);
    QTemporaryDir cache;
    // Each look opens a new connection over the same cache.
    auto look = [&] {
        return klasse::loadClassState(*transport(env, QStringLiteral("/bench/"), QStringLiteral("lehrer"),
                                                 QStringLiteral("Lehrer-Passwort-1")),
                                      cache.path(), QDate::currentDate());
    };
    // The untimed first look fills the cache with the whole year.
    look();
    // The first extra day lies one day before the earliest laid-down file, and each round moves
    // one day further back. Every round therefore adds files the cache has not seen.
    QDate extra = QDate::currentDate().addDays(-Days);
    QStringList added;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int p = 1; p <= Pupils; ++p) {
            QVector<answerlog::Row> day;
            // 20,000 / 365 = 54 answers per pupil and new day.
            for (int n = 0; n < AnswersPerPupil / Days; ++n)
                day.append(row(p, n, extra));
            const QString name = data + QStringLiteral("/abgaben/schueler%1/").arg(p, 2, 10, QLatin1Char('0'))
                                 + extra.toString(Qt::ISODate) + QStringLiteral(".tsv");
            QFile f(name);
            if (f.open(QIODevice::WriteOnly))
                f.write(klasse::writeDayFile(day));
            // Collected so the added days can be removed afterwards.
            added.append(name);
        }
        extra = extra.addDays(-1);
        state.ResumeTiming();
        rows = int(look().pupils.size());
    }
    // The class as the other benchmarks find it.
    for (const QString &name : std::as_const(added))
        QFile::remove(name);
    if (rows != Pupils * 5)
        state.SkipWithError("the class view did not see every pupil and list");
}

void BM_PupilDailyUpload(benchmark::State &state)
{
    const auto env = serverEnv();
    if (env.isEmpty()) {
        state.SkipWithError("no WebDAV test server (SPRACHWABE_DAV_SERVER)");
        return;
    }
    // A pupil's database: a class list and a year of answers to it, all sent.
    QTemporaryDir dir;
    const QString db = dir.path() + QStringLiteral("/db1.mdb");
    QFile::copy(QStringLiteral(DELIVERED_DB), db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    const QString data = env.value(QStringLiteral("DAV_DATA")) + QStringLiteral("/klasse4");
    // Empties anna's upload folder, so no earlier run's files count as already sent.
    for (const QString &name : QDir(data + QStringLiteral("/abgaben/anna")).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(data + QStringLiteral("/abgaben/anna/") + name);
    QVector<QStringList> words;
    // 400 words, matching the keys' range of (i·7+pupil) % 400.
    for (int i = 0; i < 400; ++i)
        words.append({QStringLiteral("mot %1").arg(i), QStringLiteral("Wort %1").arg(i)});
    {
        // The teacher's database lives only in this block. Its temporary folder is removed once
        // the list is handed out.
        QTemporaryDir teacherDir;
        const QString teacher = teacherDir.path() + QStringLiteral("/db1.mdb");
        QFile::copy(QStringLiteral(DELIVERED_DB), teacher);
        QFile::setPermissions(teacher, QFile::ReadOwner | QFile::WriteOwner);
        importRows(FileType::Vocabulary, QStringLiteral("Lektion_1"), true, words, {}, teacher);
        klasse::handOut(*transport(env, QStringLiteral("/klasse4/"), QStringLiteral("lehrer"), QStringLiteral("Lehrer-Passwort-1")),
                        QStringLiteral("Lektion_1"), {}, {}, teacher);
    }
    const auto t = transport(env, QStringLiteral("/klasse4/"), QStringLiteral("anna"), QStringLiteral("Anna-Passwort-1"));
    // The pupil fetches the handed-out list before answers to it are written.
    klasse::PupilSync sync(*t, QStringLiteral("bench"), QStringLiteral("anna"), db);
    klasse::SyncReport fetched;
    sync.fetchLists(fetched);
    const QDate today = QDate::currentDate();
    {
        DirectConnection c(db);
        DirectConnection::Transaction tr(c);
        answerlog::createTableIn(c);
        for (int i = 0; i < AnswersPerPupil; ++i) {
            // Dates spread as today − 364 + i·365/20000. i = 0 falls on today − 364, and i = 19999
            // falls on today.
            answerlog::Row r = row(1, i, today.addDays(-Days + 1 + i * Days / AnswersPerPupil));
            // All answers go to the one list that was handed out.
            r.file = QStringLiteral("Lektion_1");
            answerlog::appendIn(c, r);
        }
        tr.commit();
    }
    klasse::SyncReport year;
    // The year is sent untimed, so the rounds only add to a folder that is already up to date.
    sync.sendAnswers(year);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A round's answers, as the Lernkartei writes them.
        {
            DirectConnection c(db);
            DirectConnection::Transaction tr(c);
            // Ten answers dated today. i keeps counting across rounds, so their keys and times
            // differ.
            for (int n = 0; n < 10; ++n) {
                answerlog::Row r = row(1, i++, today);
                r.file = QStringLiteral("Lektion_1");
                answerlog::appendIn(c, r);
            }
            tr.commit();
        }
        state.ResumeTiming();
        klasse::SyncReport report;
        sync.sendAnswers(report);
        // Only today's file has new answers, so exactly one day must be sent.
        if (report.daysSent != 1)
            state.SkipWithError("today's answers were not sent");
    }
}
} // namespace

// Runs in this order: the class view with kept files, then the next-day view, then the single run
// with no kept files.
BENCHMARK(BM_ClassViewFreshStart)->Arg(1)->ArgName("dayFilesKept")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClassViewNextDay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClassViewFreshStart)->Arg(0)->ArgName("dayFilesKept")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PupilDailyUpload)->Unit(benchmark::kMillisecond)->Iterations(20);

extern const BenchApplication benchApplication = BenchApplication::Core;
