/*
 * Exercises the drill without any window, each test on a database file of its own in a fresh
 * temporary directory. init makes that file and its two registries. makeFile adds a table "Liste"
 * and its rows, using the question and answer columns that drill::drillColumns reports. Each test
 * then opens a drill::Drill on "Liste" and compares what it returns: the CheckResult, the Score,
 * the drawn questions and the percent text. Every database access in the helpers opens and closes
 * its own connection. The tests on drawing pass in a clock so that the draws can be repeated.
 */
#include "drill/drill.h"
#include "drill/explanation.h"
#include "store/database.h"
#include "store/names.h"
#include "store/statements.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The drill without any window: judging, drawing and scoring over a database file of
// its own, with nothing but a core application.
class tst_Drill : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function and every data row, and cleanup after it, so no
    // row sees a file or a locale left over from another.
    void init();
    void cleanup();
    void judging_data();
    void judging();
    void apostrophesAreOneLetter_data();
    void apostrophesAreOneLetter();
    void drawCoversEveryRowAsTheClockSays();
    void rowsChangedBetweenChecks_data();
    void rowsChangedBetweenChecks();
    void percent_data();
    void percent();

private:
    // A database with one file "Liste" of the given kind and rows (QVariant() is NULL).
    void makeFile(Direction kind, const QList<QVariantList> &rows);
    void run(const QString &sql, const QVariantList &values = {});
    QString path() const { return m_dir->filePath(QStringLiteral("db1.mdb")); }

    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_Drill::init()
{
    // A new directory per run; the empty file is created first so that openDatabase has a file to
    // open.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QFile empty(path());
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The program's two registries make the file one of ours, which it writes into.
    QSqlDatabase db = openDatabase(path());
    runStatement(db, QStringLiteral("CREATE TABLE TabName (TabName TEXT)"));
    runStatement(db, QStringLiteral("CREATE TABLE TabName2 (TabName TEXT)"));
    closeDatabase(db);
}

void tst_Drill::cleanup()
{
    // Destroying the QTemporaryDir removes the directory with the database file. The locale goes
    // back to C because percent sets a German default that would otherwise carry into later tests.
    m_dir.reset();
    QLocale::setDefault(QLocale::c());
}

// Opens, runs and closes in one go, so no connection from the test stays open while a Drill holds
// the same file.
void tst_Drill::run(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = openDatabase(path());
    runStatement(db, sql, values);
    closeDatabase(db);
}

// Column names are quoted and taken in drill order, the question column first, and each row fills
// only its first row.size() columns. A two-value vocabulary row gives "INSERT INTO Liste (q,a)
// VALUES (?,?)" with the values bound by position; a QVariant() binds as NULL.
void tst_Drill::makeFile(Direction kind, const QList<QVariantList> &rows)
{
    const bool conjugation = kind == Direction::Conjugation;
    run(conjugation ? createConjugationFileStatement(QStringLiteral("Liste"))
                    : createVocabularyFileStatement(QStringLiteral("Liste")));
    const drill::DrillColumns columns = drill::drillColumns(kind);
    QStringList quoted{quotedName(columns.question)};
    for (const QString &c : columns.answers)
        quoted << quotedName(c);
    for (const QVariantList &row : rows) {
        // One placeholder per value: an eight-value conjugation row gives "?,?,?,?,?,?,?,?".
        const QString marks = QStringList(QList<QString>(row.size(), QStringLiteral("?"))).join(QLatin1Char(','));
        run(QStringLiteral("INSERT INTO Liste (%1) VALUES (%2)").arg(quoted.mid(0, row.size()).join(QLatin1Char(',')), marks),
            row);
    }
}

// fields holds one flag per typed box, in box order; judging counts the whole answer right only
// when none of them is false.
void tst_Drill::judging_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariantList>("row"); // question, then the stored answers
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<bool>>("fields");

    const int df = int(Direction::GermanToFrench), fd = int(Direction::FrenchToGerman), k = int(Direction::Conjugation);
    QTest::newRow("exact") << df << QVariantList{"das Haus", "la maison"} << QStringList{"la maison"} << QList<bool>{true};
    QTest::newRow("other direction") << fd << QVariantList{"la maison", "das Haus"} << QStringList{"das Haus"}
                                     << QList<bool>{true};
    QTest::newRow("letter case counts") << df << QVariantList{"das Haus", "la maison"} << QStringList{"La maison"}
                                        << QList<bool>{false};
    QTest::newRow("trailing blank counts") << df << QVariantList{"das Haus", "la maison"} << QStringList{"la maison "}
                                           << QList<bool>{false};
    QTest::newRow("leading blank counts") << df << QVariantList{"das Haus", "la maison"} << QStringList{" la maison"}
                                          << QList<bool>{false};
    QTest::newRow("accent counts") << df << QVariantList{"das Café", "le café"} << QStringList{"le cafe"}
                                   << QList<bool>{false};
    QTest::newRow("accent right") << df << QVariantList{"die Schwester", "la sœur"} << QStringList{"la sœur"}
                                  << QList<bool>{true};
    QTest::newRow("NULL is empty: empty answer right") << df << QVariantList{"leer", QVariant()} << QStringList{""}
                                                       << QList<bool>{true};
    QTest::newRow("NULL is empty: any text wrong") << df << QVariantList{"leer", QVariant()} << QStringList{"x"}
                                                   << QList<bool>{false};
    QTest::newRow("stored empty, typed empty") << fd << QVariantList{"vide", ""} << QStringList{""} << QList<bool>{true};
    // The question "sein", then the infinitive and six persons, so a conjugation answer has seven
    // boxes.
    const QVariantList etre{"sein", "être", "suis", "es", "est", "sommes", "êtes", "sont"};
    QTest::newRow("group all right") << k << etre << QStringList{"être", "suis", "es", "est", "sommes", "êtes", "sont"}
                                     << QList<bool>{true, true, true, true, true, true, true};
    QTest::newRow("one wrong person of six")
        << k << etre << QStringList{"être", "suis", "es", "est", "sommes", "etes", "sont"}
        << QList<bool>{true, true, true, true, true, false, true};
    QTest::newRow("the pronoun counts in the quiz")
        << k << etre << QStringList{"être", "je suis", "es", "est", "sommes", "êtes", "sont"}
        << QList<bool>{true, false, true, true, true, true, true};
    QTest::newRow("wrong infinitive alone") << k << etre << QStringList{"etre", "suis", "es", "est", "sommes", "êtes", "sont"}
                                            << QList<bool>{false, true, true, true, true, true, true};
    // Seven empty boxes against seven NULL answers: every box is right, because NULL judges as
    // empty text.
    QTest::newRow("group of NULLs, empty boxes")
        << k << QVariantList{"nichts", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}
        << QStringList(7, QString()) << QList<bool>(7, true);
}

// Builds a one-row file, so the first question shown must be that row's question.
void tst_Drill::judging()
{
    QFETCH(int, kind);
    QFETCH(QVariantList, row);
    QFETCH(QStringList, typed);
    QFETCH(QList<bool>, fields);

    makeFile(Direction(kind), {row});
    drill::Drill drill{Direction(kind)};
    drill.open(QStringLiteral("Liste"), path());
    QCOMPARE(drill.question(), row.first().toString());

    const drill::CheckResult result = drill.check(typed);
    // The overall verdict is derived from the per-field flags rather than stored as its own
    // column.
    const bool right = !fields.contains(false);
    QCOMPARE(result.right, right);
    QCOMPARE(result.fieldRight, fields);
    QCOMPARE(result.question, row.first().toString());
    QCOMPARE(result.typed, typed);
    // The expected answers are the stored values as strings, so a NULL comes back as "".
    QStringList expected;
    for (const QVariant &v : row.mid(1))
        expected << v.toString();
    QCOMPARE(result.expected, expected);
    // Score is {asked, right, wrong}: one check, counted on one side only.
    QCOMPARE(drill.score(), (drill::Score{1, right ? 1 : 0, right ? 0 : 1}));
}

void tst_Drill::apostrophesAreOneLetter_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("’ stored, ' typed") << "l’escalier" << "l'escalier" << true;
    QTest::newRow("' stored, ’ typed") << "aujourd'hui" << "aujourd’hui" << true;
    QTest::newRow("‘ stored, ' typed") << "l‘école" << "l'école" << true;
    QTest::newRow("ʼ stored, ' typed") << "lʼécole" << "l'école" << true;
    QTest::newRow("two of them") << "s’il te plaît, c’est" << "s'il te plaît, c'est" << true;
    QTest::newRow("a missing apostrophe stays wrong") << "l’escalier" << "lescalier" << false;
    QTest::newRow("an apostrophe for a blank stays wrong") << "l’escalier" << "l escalier" << false;
    QTest::newRow("other faults still count") << "l’escalier" << "L'escalier" << false;
    QTest::newRow("an accent next to it still counts") << "l’élève" << "l'eleve" << false;
}

// The classic quizzes and the Lernkartei alike, and the stored text as it was.
void tst_Drill::apostrophesAreOneLetter()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, right);

    makeFile(Direction::GermanToFrench, {{QStringLiteral("Frage"), stored}});
    drill::Drill quiz{Direction::GermanToFrench};
    quiz.open(QStringLiteral("Liste"), path());
    const drill::CheckResult result = quiz.check({typed});
    QCOMPARE(result.right, right);
    QCOMPARE(result.expected, QStringList{stored});
    quiz.close();

    // The free judge function has to agree with the quiz. A right answer also counts as exact, and
    // then its explanation line is empty.
    const drill::Judgement j = drill::judge(typed, stored);
    QCOMPARE(j.right, right);
    QCOMPARE(j.exact, right);
    if (right)
        QCOMPARE(j.line, QString());
    // Judging changes nothing in the file.
    QSqlDatabase db = openDatabase(path());
    // Reads back the answer column that makeFile filled, to show it still holds the stored
    // apostrophe form.
    QSqlQuery q = runStatement(db, QStringLiteral("SELECT [F-Vok] FROM Liste"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), stored);
    // finish releases the result set before the connection is closed.
    q.finish();
    closeDatabase(db);
}

// Seven rows and 300 draws; every row must turn up at least once, and each draw must equal the
// independent RandomDraw under the same clock.
void tst_Drill::drawCoversEveryRowAsTheClockSays()
{
    QList<QVariantList> rows;
    for (int i = 0; i < 7; ++i)
        rows.append({QStringLiteral("Wort %1").arg(i), QStringLiteral("mot %1").arg(i)});
    makeFile(Direction::GermanToFrench, rows);

    // A clock that moves on by a millisecond at every look.
    auto clockFrom = [](double start) {
        // Each call to clockFrom gives a lambda with its own copy of t, so two clocks from the
        // same start return the same sequence: start+0.001, start+0.002, and so on.
        return [t = start]() mutable { return t += 0.001; };
    };
    // The drill and sameClock get separate clocks with the same start, so the drill's nth draw is
    // compared with sameClock's nth drawRow(7).
    drill::Drill drill(Direction::GermanToFrench, clockFrom(36000.0));
    drill.open(QStringLiteral("Liste"), path());
    RandomDraw sameClock(clockFrom(36000.0));
    QSet<QString> asked;
    for (int i = 0; i < 300; ++i) {
        QCOMPARE(drill.drawNext(), drill::DrawOutcome::Drawn);
        QCOMPARE(drill.rowCount(), 7);
        // The draw is the random draw of this clock, nothing else.
        const int k = sameClock.drawRow(7);
        QCOMPARE(drill.question(), QStringLiteral("Wort %1").arg(k));
        asked.insert(drill.question());
    }
    QCOMPARE(asked.size(), 7);

    // The same instant gives the same row: the generator is seeded from the clock.
    drill::Drill still(Direction::GermanToFrench, [] { return 45296.25; });
    still.open(QStringLiteral("Liste"), path());
    QCOMPARE(still.drawNext(), drill::DrawOutcome::Drawn);
    const QString first = still.question();
    // Five more draws must all repeat the first question.
    for (int i = 0; i < 5; ++i) {
        still.drawNext();
        QCOMPARE(still.question(), first);
    }
}

// change is SQL run through a separate connection after the first draw; rows is the count the
// drill must then report. An empty change runs nothing. Three rows plus two inserted gives 5; one
// deleted gives 2.
void tst_Drill::rowsChangedBetweenChecks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("outcome");

    QTest::newRow("rows added") << "INSERT INTO Liste (\"D-Vok\", \"F-Vok\") VALUES ('neu', 'nouveau'), ('alt', 'vieux')"
                                << 5 << int(drill::DrawOutcome::Drawn);
    QTest::newRow("a row deleted") << "DELETE FROM Liste WHERE \"D-Vok\" = 'Wort 2'" << 2 << int(drill::DrawOutcome::Drawn);
    QTest::newRow("every row deleted") << "DELETE FROM Liste" << 0 << int(drill::DrawOutcome::Empty);
    QTest::newRow("nothing changed") << "" << 3 << int(drill::DrawOutcome::Drawn);
}

void tst_Drill::rowsChangedBetweenChecks()
{
    QFETCH(QString, change);
    QFETCH(int, rows);
    QFETCH(int, outcome);

    makeFile(Direction::GermanToFrench, {{"Wort 0", "mot 0"}, {"Wort 1", "mot 1"}, {"Wort 2", "mot 2"}});
    double t = 1000.0;
    // The clock adds 0.37 at each look. It captures t by reference, which stays valid because t
    // outlives drill in this scope.
    drill::Drill drill(Direction::GermanToFrench, [&t] { return t += 0.37; });
    drill.open(QStringLiteral("Liste"), path());
    // This first check counts as one asked before the loop starts.
    drill.check({QStringLiteral("mot 0")});
    QCOMPARE(drill.drawNext(), drill::DrawOutcome::Drawn);
    QCOMPARE(drill.rowCount(), 3);

    // Another window writes through a connection of its own.
    if (!change.isEmpty())
        run(change);
    QStringList remaining;
    {
        // The rows actually left in the file after the change, read back to check every later
        // question against.
        QSqlDatabase db = openDatabase(path(), true);
        QSqlQuery q = runStatement(db, QStringLiteral("SELECT \"D-Vok\" FROM Liste"));
        while (q.next())
            remaining << q.value(0).toString();
        q.finish();
        closeDatabase(db);
    }
    // Each round checks an empty answer and draws again. The row count must follow the file, so
    // the drill has to see rows changed by the other connection. With no rows left the outcome is
    // Empty and no question is checked.
    for (int i = 0; i < 40; ++i) {
        drill.check({QString()});
        QCOMPARE(int(drill.drawNext()), outcome);
        QCOMPARE(drill.rowCount(), rows);
        if (rows > 0)
            QVERIFY2(remaining.contains(drill.question()), qPrintable(drill.question()));
    }
    // 1 check before the change plus 40 in the loop, counted even when the draw came out Empty.
    QCOMPARE(drill.score().asked, 41);
}

// German number format with a comma and one decimal. Before any answer the text is "100%" with no
// decimal. 2 of 3 is 66.67, written "66,7%"; 1 of 16 is 6.25, rounded up to "6,3%"; 9999 of 10000
// is 99.99, rounded to "100,0%".
void tst_Drill::percent_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("text");

    QTest::newRow("before the first answer") << 0 << 0 << "100%";
    QTest::newRow("two of three") << 2 << 3 << "66,7%";
    QTest::newRow("one of three") << 1 << 3 << "33,3%";
    QTest::newRow("all right") << 3 << 3 << "100,0%";
    QTest::newRow("none right") << 0 << 5 << "0,0%";
    QTest::newRow("half rounded up") << 1 << 16 << "6,3%";
    QTest::newRow("an exact tenth") << 1 << 8 << "12,5%";
    QTest::newRow("no thousands separator") << 12345 << 12346 << "100,0%";
    QTest::newRow("just below one") << 1 << 1001 << "0,1%";
    QTest::newRow("999 of 1000") << 999 << 1000 << "99,9%";
    QTest::newRow("9999 of 10000 rounds up") << 9999 << 10000 << "100,0%";
    QTest::newRow("above 32767 asked") << 40000 << 80000 << "50,0%";
}

void tst_Drill::percent()
{
    QFETCH(int, right);
    QFETCH(int, asked);
    QFETCH(QString, text);
    // Set here and reset in cleanup, so only this test formats with the German locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The wrong count is derived as asked - right, so every Score built here adds up.
    QCOMPARE(drill::Score({asked, right, asked - right}).percent(), text);
}

QTEST_GUILESS_MAIN(tst_Drill)
#include "tst_drill.moc"
