// Kills a program that creates, deletes and restores files, again and again at
// random moments, and reads the database back after each kill: it must be whole,
// every registered name must have its table or be removable the way the deletion
// windows remove it, and a restored file is there with all its words and cards or
// not at all. The next start removes what a killed copy left. The worker is this
// test program itself, started with "--worker".
#include "support/databasefixture.h"

#include "platform/apperror.h"
#include "store/database.h"
#include "store/directconnection.h"
#include "store/fileoperations.h"
#include "store/backups.h"
#include "store/lernkarteistore.h"
#include "store/exchange.h"
#include "drill/lernkartei.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <numeric>

namespace {
constexpr int Kills = 30;
constexpr int LongestWaitUs = 400000;

// The random waits of a kill loop. A failing run replays its waits with
// SPRACHWABE_KILLLOOP_SEED set to the seed it printed (the worker's own pace still
// varies from run to run).
QRandomGenerator killLoopRandom()
{
    bool given = false;
    const quint32 chosen = qEnvironmentVariable("SPRACHWABE_KILLLOOP_SEED").toUInt(&given);
    const quint32 seed = given ? chosen : QRandomGenerator::global()->generate();
    qInfo("seed %u; replay with SPRACHWABE_KILLLOOP_SEED=%u", seed, seed);
    return QRandomGenerator(seed);
}

// Starts this test program as a worker with `args`, lets it work for a random while
// once it has said it is ready, kills it, and gives what it printed in `told`.
void killMidWork(const QStringList &args, QRandomGenerator &random, QByteArray &told)
{
    QProcess worker;
    worker.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(worker.waitForStarted());
    QVERIFY(worker.waitForReadyRead(20000));
    ::usleep(random.bounded(LongestWaitUs));
    QVERIFY2(worker.state() == QProcess::Running, worker.readAllStandardError().constData());
    ::kill(pid_t(worker.processId()), SIGKILL);
    QVERIFY(worker.waitForFinished(20000));
    QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
    told = worker.readAllStandardOutput();
}

constexpr int KeptRows = 3;
constexpr int KeptCards = 2;

// What the worker does until it is killed: files of both kinds made and deleted
// through the store, every third kept with a few rows and cards, and after each
// deletion the file kept last restored under a new name from the copy made right
// before it. Each finished step is written out as one character, so that the killer
// knows work was done.
int runWorker(const QString &path, int round)
{
    // Each step is told as soon as it is done: a kill loses nothing of what was told.
    auto done = [](char step) {
        std::fputc(step, stdout);
        std::fflush(stdout);
    };
    try {
        {
            DirectConnection c(path);
            lernkartei::createTableIn(c);
        }
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (int i = 0;; ++i) {
            const FileType type = i % 2 ? FileType::Conjugation : FileType::Vocabulary;
            const QString name = QStringLiteral("K%1_%2").arg(round).arg(i);
            createFile(type, name, path);
            done('c');
            if (i % 3 == 0) {
                DirectConnection c(path);
                DirectConnection::Transaction t(c);
                for (int row = 0; row < KeptRows; ++row)
                    c.query(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)")
                                .arg(name, type == FileType::Vocabulary ? QStringLiteral("F-Vok") : QStringLiteral("Infinitiv")),
                            {QStringLiteral("mot %1 %2").arg(i).arg(row)});
                for (int card = 0; card < KeptCards; ++card)
                    c.query(QStringLiteral("INSERT INTO Lernkartei (Datei, Richtung, Schluessel) VALUES (?, ?, ?)"),
                            {name, type == FileType::Vocabulary ? card : 2, QStringLiteral("mot %1").arg(card)});
                t.commit();
                done('w');
            } else {
                dropFile(type, name, path);
                done('d');
                removeFileName(type, name, path);
                done('r');
                restoreFile(listBackups(path).first().path, QStringLiteral("K%1_%2").arg(round).arg(i - i % 3),
                            QStringLiteral("R%1_%2").arg(round).arg(i), path);
                done('b');
            }
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "worker failed: %d %s\n", e.code(), e.what());
    }
    return 2;
}

// The practice worker: answers the cards of "Woerter" one after another, every
// fourth wrong, and writes a '+' after each answer the Lernkartei has reported as
// kept, until it is killed.
int runPractice(const QString &path)
{
    drill::Settings settings;
    settings.newPerDay = drill::MaxNewPerDay;
    drill::Lernkartei k(Direction::GermanToFrench, QStringLiteral("Woerter"), settings,
                        [] { return QDateTime::currentDateTime(); }, path);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    try {
        for (int i = 0;; ++i) {
            // A round of every card, again and again: it moves no card, it logs each answer.
            if (k.round().finished()) {
                QVector<int> all(k.cardCount());
                std::iota(all.begin(), all.end(), 0);
                k.startRound(all);
            }
            const drill::Card &c = k.card(k.round().current());
            k.answer({i % 4 == 3 ? QStringLiteral("nichts davon") : c.expected.value(0)});
            std::fputc('+', stdout);
            std::fflush(stdout);
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "worker failed: %d %s\n", e.code(), e.what());
    }
    return 2;
}

// What the database holds of the practice: the answers in the log and in the cards' counts.
std::pair<int, int> practised(const QString &path)
{
    QSqlDatabase db = openDatabase(path);
    int logged = 0, counted = 0;
    // Killed before its first answer, the worker left no table of answers yet.
    if (runStatement(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'Antworten'")).next()) {
        QSqlQuery q = runStatement(db, QStringLiteral("SELECT count(*) FROM Antworten WHERE Datei = 'Woerter'"));
        if (q.next())
            logged = q.value(0).toInt();
        QSqlQuery c = runStatement(db, QStringLiteral("SELECT sum(Richtig + Falsch) FROM Lernkartei WHERE Datei = 'Woerter'"));
        if (c.next())
            counted = c.value(0).toInt();
    }
    closeDatabase(db);
    return {logged, counted};
}

QStringList column(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = runStatement(db, sql);
    while (q.next())
        out.append(q.value(0).toString());
    out.sort();
    return out;
}
} // namespace

class tst_KillLoop : public QObject {
    Q_OBJECT
private slots:
    void killedAtAnyMomentTheFileAgreesWithItsList();
    void killedWhilePractisingEveryReportedAnswerIsKept();
};

void tst_KillLoop::killedAtAnyMomentTheFileAgreesWithItsList()
{
    DatabaseFixture fx;
    QRandomGenerator random = killLoopRandom();
    int steps = 0, journalsLeft = 0, namesLeft = 0, halfCopies = 0, restores = 0, duringRestore = 0;
    QSet<QString> checkedCopies;

    for (int round = 0; round < Kills; ++round) {
        QByteArray told;
        killMidWork({QStringLiteral("--worker"), fx.dbPath(), QString::number(round)}, random, told);
        if (QTest::currentTestFailed())
            return;
        steps += int(told.size()) - int(qstrlen("ready\n"));
        restores += int(told.count('b'));
        // The last step done was a deletion: the kill came while its restore ran.
        duringRestore += told.endsWith('r') ? 1 : 0;
        if (QFile::exists(fx.dbPath() + QStringLiteral("-journal")))
            ++journalsLeft;

        // The next opening rolls back what the killed worker left half done.
        QSqlDatabase db = openDatabase(fx.dbPath());
        QCOMPARE(column(db, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        const QStringList tables = column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                             "AND name NOT IN ('TabName', 'TabName2', 'Lernkartei', 'Antworten', 'Tageszahlen')"));
        const QStringList vocabulary = column(db, QStringLiteral("SELECT TabName FROM TabName"));
        const QStringList conjugation = column(db, QStringLiteral("SELECT TabName FROM TabName2"));
        closeDatabase(db);

        // No table without its name...
        for (const QString &table : tables)
            QVERIFY2(vocabulary.contains(table) || conjugation.contains(table), qPrintable(table));
        // ...and a name without its table is the deletion the worker had begun: the
        // deletion windows' way takes it out.
        QStringList dangling;
        for (const auto &[type, names] : {std::pair{FileType::Vocabulary, vocabulary}, std::pair{FileType::Conjugation, conjugation}}) {
            for (const QString &name : names) {
                if (tables.contains(name))
                    continue;
                dangling.append(name);
                QCOMPARE(dropFile(type, name, fx.dbPath()), DropOutcome::WasMissing);
                QVERIFY(removeFileName(type, name, fx.dbPath()));
            }
        }
        QVERIFY2(dangling.size() <= 1, qPrintable(dangling.join(QLatin1Char(' '))));
        namesLeft += int(dangling.size());
        QStringList listed = fx.registry(QStringLiteral("TabName")) + fx.registry(QStringLiteral("TabName2"));
        listed.sort();
        QCOMPARE(listed, tables);

        // A restore is whole or was never begun: every word and every card, or no
        // trace of it.
        QHash<QString, int> cards;
        for (const QStringList &row : fx.rows(QStringLiteral("Lernkartei")))
            ++cards[row.value(0)];
        for (const QString &table : tables) {
            if (!table.startsWith(QLatin1Char('R')))
                continue;
            QCOMPARE(fx.rows(table).size(), KeptRows);
            QCOMPARE(cards.value(table), KeptCards);
        }
        for (auto it = cards.cbegin(); it != cards.cend(); ++it)
            QVERIFY2(tables.contains(it.key()), qPrintable(it.key()));

        // Each deletion is copied first: a copy cut short by the kill is never
        // listed, and every listed copy is whole and holds the program's database.
        for (const BackupCopy &copy : listBackups(fx.dbPath())) {
            if (checkedCopies.contains(copy.path))
                continue;
            checkedCopies.insert(copy.path);
            QCOMPARE(checkCopy(copy.path), CopyState::Whole);
        }
        // The next start removes a copy the kill cut short.
        const QDir copies(backupFolder(fx.dbPath()));
        halfCopies += int(copies.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden).size());
        makeDailyBackupIfDue(fx.dbPath());
        QCOMPARE(copies.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
    }
    qInfo("%d kills, %d steps done, %d restores, %d kills while a restore ran, %d hot journals rolled back, %d names "
          "left without their table, %d copies, %d cut short and removed at the next start",
          Kills, steps, restores, duringRestore, journalsLeft, namesLeft, int(checkedCopies.size()), halfCopies);
    QVERIFY(!checkedCopies.isEmpty());
    // Without finished steps the kills would have hit nothing worth checking.
    QVERIFY(steps > 0);
    QVERIFY(restores > 0);
}

// The Lernkartei killed between and during answers, again and again: every answer it
// reported is in the log and in its card's counts, and at most one more per kill (the
// one being written when it died); the log and the cards always agree.
void tst_KillLoop::killedWhilePractisingEveryReportedAnswerIsKept()
{
    DatabaseFixture fx;
    QVector<QStringList> rows;
    for (int i = 1; i <= 40; ++i)
        rows.append({QStringLiteral("mot%1").arg(i), QStringLiteral("Wort%1").arg(i)});
    importRows(FileType::Vocabulary, QStringLiteral("Woerter"), true, rows, {}, fx.dbPath());
    QRandomGenerator random = killLoopRandom();
    int reported = 0, kept = 0;
    for (int round = 0; round < 12; ++round) {
        QByteArray told;
        killMidWork({QStringLiteral("--practise"), fx.dbPath()}, random, told);
        if (QTest::currentTestFailed())
            return;
        const int said = int(told.count('+'));
        reported += said;
        const auto [logged, counted] = practised(fx.dbPath());
        QCOMPARE(counted, logged);
        QVERIFY2(logged - kept >= said && logged - kept <= said + 1,
                 qPrintable(QStringLiteral("kill %1: %2 reported, %3 kept").arg(round).arg(said).arg(logged - kept)));
        kept = logged;
    }
    qInfo("%d answers reported, %d kept", reported, kept);
    QVERIFY(reported > 0);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--practise") == 0) {
        QCoreApplication app(argc, argv);
        return runPractice(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 4 && qstrcmp(argv[1], "--worker") == 0) {
        QCoreApplication app(argc, argv);
        return runWorker(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    tst_KillLoop tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_killloop.moc"
