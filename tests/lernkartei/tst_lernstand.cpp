// The learning state from the command line, without a display, and progress that
// travels with a KVTML list: exported by the real program, read back by it.
#include "support/fixture.h"
#include "support/programrun.h"

#include "drill/lernkartei.h"
#include "store/exchange.h"
#include "store/lernkarteistore.h"
#include "store/wordlists.h"

#include <QFile>
#include <QTest>


// Each test builds its own Fixture, so no test reads a database that another test wrote. The
// report and import tests run the built program as a separate process and check its exit code,
// standard output and standard error.
class tst_Lernstand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void report_data();
    void report();
    void unknownNameFails();
    void recallFromEachCardsMemory();
    void gradesTravelWithKvtml();
    void gradesOfAnotherTrainerAreRead();
    void gradesThatCannotBeWrittenTakeTheImportBack();

private:
    using Run = ProgramRun;
    // Runs the built program, whose path comes from the PROGRAM macro, with the fixture and the
    // given arguments. The returned Run carries out, err and code.
    static Run run(const Fixture &fx, const QStringList &args) { return runProgram(fx, QStringLiteral(PROGRAM), args); }
    // A vocabulary file of five words, two answered right and one wrong today (D→F),
    // and one right F→D; a verb file of two groups, one answered right.
    static void prepare(Fixture &fx);
};

void tst_Lernstand::prepare(Fixture &fx)
{
    // Each row is French first, German second. So mot1 pairs with Wort1, and the German-to-French
    // drill below types the French word.
    QVector<QStringList> words;
    for (int i = 1; i <= 5; ++i)
        words.append({QStringLiteral("mot%1").arg(i), QStringLiteral("Wort%1").arg(i)});
    importRows(FileType::Vocabulary, QStringLiteral("Fuenf"), true, words, {}, fx.dbPath());
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true,
               {{"être", "sein", "suis", "es", "est", "sommes", "êtes", "sont"},
                {"avoir", "haben", "ai", "as", "a", "avons", "avez", "ont"}},
               {}, fx.dbPath());
    // The drills read the clock through this, so every due date they write is counted from today.
    // The report below shows that none is due today yet.
    auto now = [] { return QDateTime::currentDateTime(); };
    // The fixed boxes, whose rest days a KVTML grade can carry exactly.
    drill::Settings fixed;
    fixed.plan = drill::PlanKind::FixedBoxes;
    drill::Lernkartei df(Direction::GermanToFrench, QStringLiteral("Fuenf"), fixed, now, fx.dbPath());
    // The three answers rely on the round asking mot1, mot2 and mot3 first, in file order: mot1
    // and mot3 right, and the second wrong with "x". The report expects two cards in Fach 2, one
    // in Fach 1 and two new, and the export test expects the error on mot2.
    df.startRound();
    for (const char *typed : {"mot1", "x", "mot3"})
        df.answer({QString::fromUtf8(typed)});
    drill::Lernkartei fd(Direction::FrenchToGerman, QStringLiteral("Fuenf"), fixed, now, fx.dbPath());
    fd.startRound();
    // Only Wort1 is answered French to German, so that block shows four new cards and one in Fach
    // 2.
    fd.answer({QStringLiteral("Wort1")});
    drill::Lernkartei verbs(Direction::Conjugation, QStringLiteral("Verben"), fixed, now, fx.dbPath());
    verbs.startRound();
    // A conjugation answer is the six person forms, without the infinitive or its meaning. All six
    // right leave one verb group in Fach 2 and the other one new.
    verbs.answer({"suis", "es", "est", "sommes", "êtes", "sont"});
}

void tst_Lernstand::report_data()
{
    // The expected text is the whole standard output. It has one block per direction, separated by
    // an empty line, each giving the new cards, the six boxes, the cards due today and, once any
    // card was asked, a recall estimate.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("words, two blocks") << "Fuenf"
                                       << "Deutsch → Französisch\nNeu\t2\nFach 1\t1\nFach 2\t2\nFach 3\t0\nFach 4\t0\n"
                                          "Fach 5\t0\nFach 6\t0\nHeute fällig\t0\nBehalten heute (geschätzt): 100 %\n\n"
                                          "Französisch → Deutsch\nNeu\t4\nFach 1\t0\nFach 2\t1\nFach 3\t0\nFach 4\t0\n"
                                          "Fach 5\t0\nFach 6\t0\nHeute fällig\t0\nBehalten heute (geschätzt): 100 %\n";
    // A conjugation file has only one direction, so its block carries no direction heading.
    QTest::newRow("verbs, one block without heading")
        << "Verben" << "Neu\t1\nFach 1\t0\nFach 2\t1\nFach 3\t0\nFach 4\t0\nFach 5\t0\nFach 6\t0\nHeute fällig\t0\n"
                     "Behalten heute (geschätzt): 100 %\n";
    // prepare does not create Beispiel_Lektion1, yet the program finds it in the fixture's
    // database with 22 words. No card of it was ever asked, so neither block has an estimate line.
    QTest::newRow("a file never learned") << "Beispiel_Lektion1"
                                          << "Deutsch → Französisch\nNeu\t22\nFach 1\t0\nFach 2\t0\nFach 3\t0\nFach 4\t0\n"
                                             "Fach 5\t0\nFach 6\t0\nHeute fällig\t0\n\n"
                                             "Französisch → Deutsch\nNeu\t22\nFach 1\t0\nFach 2\t0\nFach 3\t0\nFach 4\t0\n"
                                             "Fach 5\t0\nFach 6\t0\nHeute fällig\t0\n";
}

void tst_Lernstand::report()
{
    QFETCH(QString, name);
    Fixture fx;
    prepare(fx);
    // The estimate reads 100 % because every asked card was answered today, and the recall formula
    // gives 1 at t = 0 days.
    const Run r = run(fx, {QStringLiteral("--lernstand"), name});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    QTEST(r.out, "expected");
    // What is due counts once its day has come; new words never count as due.
    const drill::Standing later =
        drill::standingOf(Direction::GermanToFrench, QStringLiteral("Fuenf"), QDate::currentDate().addDays(2), fx.dbPath());
    // Three is the two right cards plus the wrong one of the German-to-French block, with its two
    // new words left out. So two days on, the rests of Fach 1 and Fach 2 have ended for all three.
    QCOMPARE(later.dueToday, 3);
}

void tst_Lernstand::unknownNameFails()
{
    Fixture fx;
    const Run r = run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Gibtsnicht")});
    // A name that is not in the database ends with exit code 1. It writes one line, prefixed with
    // the program's name, on standard error and nothing on standard output.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("sprachwabe: Es gibt keine Datei „Gibtsnicht“.\n"));
}

void tst_Lernstand::recallFromEachCardsMemory()
{
    Fixture fx;
    QVector<QStringList> words;
    for (int i = 1; i <= 4; ++i)
        words.append({QStringLiteral("mot%1").arg(i), QStringLiteral("Wort%1").arg(i)});
    importRows(FileType::Vocabulary, QStringLiteral("Vier"), true, words, {}, fx.dbPath());
    const QDate today = QDate::currentDate();
    // Builds a stored card for the given 1-based word number. A negative plannedAgo leaves planned
    // unset, and mot2 is built this way with stability and difficulty 0, as the fixed boxes leave
    // a card.
    auto card = [&](int word, int box, int dueIn, int right, int wrong, double stability, double difficulty,
                    int plannedAgo) {
        lernkartei::Card c;
        c.key = lernkartei::keyOf(words[word - 1]);
        c.box = box;
        c.due = today.addDays(dueIn);
        c.right = right;
        c.wrong = wrong;
        c.stability = stability;
        c.difficulty = difficulty;
        if (plannedAgo >= 0)
            c.planned = today.addDays(-plannedAgo);
        return c;
    };
    // Recall after t days of a memory of stability S is (1 + F·t/S)^−0.1542, with F such
    // that it is 90 % at t = S: planned 10 days ago with S = 10, 90 %; a card of the
    // fixed boxes in Fach 3 due today rests 4 days on S = 4, 90 %; S = 5 planned 20 days
    // ago, 78.2 %. Their mean is 86.1 %; the fourth word was never asked.
    lernkartei::Store(fx.dbPath())
        .writeAll(QStringLiteral("Vier"), Direction::GermanToFrench,
                  {card(1, 4, 4, 3, 1, 10, 5.5, 10), card(2, 3, 0, 2, 0, 0, 0, -1), card(3, 2, -17, 1, 4, 5, 7.25, 20)});

    // Heute fällig 2 counts mot2, due today, and mot3, overdue by 17 days; mot1 is not due for
    // four more days. The estimate is shown as a whole percent.
    const Run summary = run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Vier")});
    QCOMPARE(summary.code, 0);
    QVERIFY2(summary.out.contains(QStringLiteral("Heute fällig\t2\nBehalten heute (geschätzt): 86 %\n\n")),
             qPrintable(summary.out));
    // No card of the other direction was asked: no estimate for it.
    QVERIFY(summary.out.endsWith(QStringLiteral("Heute fällig\t0\n")));

    // --karten lists one line per word and direction instead of the summary: pair, box, due date,
    // stability, difficulty, recall in percent, right and wrong. An unasked card has box 0 and
    // empty due, stability, difficulty and recall fields, and decimals take a comma.
    const Run cards = run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Vier"), QStringLiteral("--karten")});
    QCOMPARE(cards.err, QString());
    QCOMPARE(cards.code, 0);
    const QString iso = QStringLiteral("yyyy-MM-dd");
    const QStringList expected{
        QStringLiteral("Deutsch → Französisch"),
        QStringLiteral("mot1 – Wort1\t4\t%1\t10,00\t5,50\t90\t3\t1").arg(today.addDays(4).toString(iso)),
        // Carried over: the difficulty of a word first known at once.
        QStringLiteral("mot2 – Wort2\t3\t%1\t4,00\t2,12\t90\t2\t0").arg(today.toString(iso)),
        QStringLiteral("mot3 – Wort3\t2\t%1\t5,00\t7,25\t78\t1\t4").arg(today.addDays(-17).toString(iso)),
        QStringLiteral("mot4 – Wort4\t0\t\t\t\t\t0\t0"),
        QString(),
        QStringLiteral("Französisch → Deutsch"),
        QStringLiteral("mot1 – Wort1\t0\t\t\t\t\t0\t0"),
        QStringLiteral("mot2 – Wort2\t0\t\t\t\t\t0\t0"),
        QStringLiteral("mot3 – Wort3\t0\t\t\t\t\t0\t0"),
        QStringLiteral("mot4 – Wort4\t0\t\t\t\t\t0\t0"),
    };
    QCOMPARE(cards.out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // A misspelt option and an extra word after --karten are both usage errors, with exit code 2
    // and nothing on standard output.
    for (const QStringList &wrong : {QStringList{QStringLiteral("Vier"), QStringLiteral("--kartei")},
                                     QStringList{QStringLiteral("Vier"), QStringLiteral("--karten"), QStringLiteral("x")}}) {
        const Run r = run(fx, QStringList{QStringLiteral("--lernstand")} + wrong);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QString());
    }
    // For an unknown name, --karten fails with code 1, the same as the summary does.
    QCOMPARE(run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Gibtsnicht"), QStringLiteral("--karten")}).code, 1);
}

void tst_Lernstand::gradesTravelWithKvtml()
{
    Fixture fx;
    prepare(fx);
    const QString words = fx.folder() + QStringLiteral("/fuenf.kvtml");
    const QString verbs = fx.folder() + QStringLiteral("/verben.kvtml");
    // Both exports go through the program's command line, so each KVTML file is what a user of the
    // program would get.
    QCOMPARE(run(fx, {QStringLiteral("--exportieren"), QStringLiteral("Fuenf"), words}).code, 0);
    QCOMPARE(run(fx, {QStringLiteral("--exportieren"), QStringLiteral("Verben"), verbs}).code, 0);
    QFile file(words);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One EntryGrades per entry, in file order, with an empty grade for a direction that was never
    // asked.
    const QVector<wordlists::EntryGrades> grades = wordlists::readKvtmlGrades(file.readAll());
    QCOMPARE(grades.size(), 5);
    QVERIFY(grades[0].toFrench && grades[0].toGerman);
    // mot1, answered right once, stands in Fach 2, so its grade is 2. mot2, answered wrong, has
    // grade 1, one error in one question, and a date.
    QCOMPARE(grades[0].toFrench->grade, 2);
    QCOMPARE(grades[1].toFrench->grade, 1);
    QCOMPARE(grades[1].toFrench->errors, 1);
    QCOMPARE(grades[1].toFrench->count, 1);
    QVERIFY(grades[1].toFrench->date.isValid());
    // mot2 was never asked French to German, and mot4 was never asked at all.
    QVERIFY(!grades[1].toGerman && !grades[3].toFrench);

    // Read back as new files, they start where the old ones stand.
    QCOMPARE(run(fx, {QStringLiteral("--importieren"), words, QStringLiteral("--name"), QStringLiteral("Kopie")}).code, 0);
    QCOMPARE(run(fx, {QStringLiteral("--importieren"), verbs, QStringLiteral("--name"), QStringLiteral("Verbkopie")}).code,
             0);
    const Run original = run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Fuenf")});
    const Run copy = run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Kopie")});
    // Each copy must give the same report text as its original, both the two word blocks and the
    // verbs' single block.
    QCOMPARE(copy.out, original.out);
    QCOMPARE(run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Verbkopie")}).out,
             run(fx, {QStringLiteral("--lernstand"), QStringLiteral("Verben")}).out);
    // Beyond the report, every stored card of the copy must have the same box, due date and counts
    // under the same key. The key is derived from the word pair, which the import leaves
    // unchanged.
    lernkartei::Store store(fx.dbPath());
    const auto a = store.cards(QStringLiteral("Fuenf"), Direction::GermanToFrench);
    const auto b = store.cards(QStringLiteral("Kopie"), Direction::GermanToFrench);
    QCOMPARE(b.size(), a.size());
    for (const lernkartei::Card &c : a) {
        QCOMPARE(b.value(c.key).box, c.box);
        QCOMPARE(b.value(c.key).due, c.due);
        QCOMPARE(b.value(c.key).wrong, c.wrong);
        QCOMPARE(b.value(c.key).right, c.right);
    }
}

void tst_Lernstand::gradesOfAnotherTrainerAreRead()
{
    // Grades as another trainer writes them: German asked for French in translation
    // 0 from 1, identifiers in another order, a grade beyond our last box.
    const QByteArray kvtml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
 <identifiers>
  <identifier id="0"><name>Deutsch</name><locale>de</locale></identifier>
  <identifier id="1"><name>Französisch</name><locale>fr</locale></identifier>
 </identifiers>
 <entries>
  <entry id="0">
   <translation id="0"><text>das Haus</text>
    <grade fromid="1"><currentgrade>3</currentgrade><count>4</count><errorcount>1</errorcount><date>2026-12-01T08:00:00</date></grade>
   </translation>
   <translation id="1"><text>la maison</text>
    <grade fromid="0"><currentgrade>7</currentgrade><count>9</count><errorcount>0</errorcount><date>2026-11-20T08:00:00</date></grade>
   </translation>
  </entry>
  <entry id="1">
   <translation id="0"><text>der Hund</text></translation>
   <translation id="1"><text>le chien</text></translation>
  </entry>
 </entries>
</kvtml>
)";
    // read returns the text columns French first and German second, whatever order the identifiers
    // have in the file. That is the row layout importRows takes.
    const wordlists::Table table = wordlists::read(kvtml);
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows[0], (QStringList{"la maison", "das Haus"}));
    const QVector<wordlists::EntryGrades> grades = wordlists::readKvtmlGrades(kvtml);
    QCOMPARE(grades.size(), 2);
    // Translation 1 (French) asked from 0 (German): German to French.
    QVERIFY(grades[0].toFrench && grades[0].toGerman && !grades[1].toFrench && !grades[1].toGerman);
    // The French grade 7 lies beyond the last box. The German one, asked from French, is grade 3.
    QCOMPARE(grades[0].toFrench->grade, 7);
    QCOMPARE(grades[0].toGerman->grade, 3);
    QCOMPARE(grades[0].toGerman->date, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));

    Fixture fx;
    importRows(FileType::Vocabulary, QStringLiteral("Fremd"), true, table.rows, {}, fx.dbPath());
    // The fixed today makes the stored cards below independent of the day the test runs.
    QCOMPARE(drill::importGrades(FileType::Vocabulary, QStringLiteral("Fremd"), table.rows, grades, QDate(2026, 12, 13),
                                 fx.dbPath()),
             2);
    lernkartei::Store store(fx.dbPath());
    const lernkartei::Card df =
        store.cards(QStringLiteral("Fremd"), Direction::GermanToFrench).value(lernkartei::keyOf(table.rows[0]));
    // Grade 7 is held at box 6, due 32 days after the grade's date. right takes the whole count of
    // 9 because errorcount is 0.
    QCOMPARE(df.box, 6);
    QCOMPARE(df.due, QDate(2026, 11, 20).addDays(32));
    QCOMPARE(df.right, 9);
    const lernkartei::Card fd =
        store.cards(QStringLiteral("Fremd"), Direction::FrenchToGerman).value(lernkartei::keyOf(table.rows[0]));
    // Grade 3 becomes box 3, due four days after the grade's date. right is count minus errors, 4
    // − 1 = 3, and wrong is the error count.
    QCOMPARE(fd.box, 3);
    QCOMPARE(fd.due, QDate(2026, 12, 5));
    QCOMPARE(fd.right, 3);
    QCOMPARE(fd.wrong, 1);
}

void tst_Lernstand::gradesThatCannotBeWrittenTakeTheImportBack()
{
    Fixture fx;
    prepare(fx);
    const QString words = fx.folder() + QStringLiteral("/fuenf.kvtml");
    QCOMPARE(run(fx, {QStringLiteral("--exportieren"), QStringLiteral("Fuenf"), words}).code, 0);
    // The words can be written, their grades cannot: words and grades go in
    // together or not at all, so that they never disagree.
    fx.exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON Lernkartei BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    const Run imported = run(fx, {QStringLiteral("--importieren"), words, QStringLiteral("--name"), QStringLiteral("Kopie")});
    QCOMPARE(imported.code, 1);
    QCOMPARE(imported.out, QString());
    // Nothing of the failed import may stay behind: no table named Kopie, and no Kopie in the
    // registry's TabName column.
    QVERIFY(!fx.tables().contains(QStringLiteral("Kopie")));
    QVERIFY(!fx.registry(QStringLiteral("TabName")).contains(QStringLiteral("Kopie")));
}

SPRACHWABE_TEST_MAIN(tst_Lernstand)

#include "tst_lernstand.moc"
