/*
 * Tests for the progress window Lernfortschritt, each built on its own Fixture database. A test
 * fills the database with vocabulary and logged answers through the support helpers, then opens
 * the window with Lernfortschritt::open for one direction and one file. It then checks three
 * things: the label texts, the name a screen reader gets through QAccessible, and the chart
 * description. The last test also saves the window as a PDF and reads it back with pdftotext. The
 * data-driven tests pair each _data function with a test that reads the rows through QFETCH and
 * QTEST.
 */
#include "support/classanswers.h"
#include "support/fixture.h"

#include "lernkartei/lernfortschritt.h"
#include "platform/form.h"

#include <QAccessible>
#include <QChartView>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The progress window: what a screen reader hears, and its PDF read back as text.
class tst_Lernfortschritt : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any test function, to set up the application the windows need.
    void initTestCase() { prepareTestApplication(); }
    // Discards every form after each test function and each data row, so a window from one row
    // cannot be found by the next.
    void cleanup() { Forms::discardAll(); }
    void figuresAreHeardOnce_data();
    void figuresAreHeardOnce();
    void mistakesAndProblemWords_data();
    void mistakesAndProblemWords();
    void wrongPersonsCountEach();
    void pdfHoldsTheWholeTitleAndEveryFigure();
};

// Each row carries a whole answer log and the exact texts expected in the mistakes label and the
// problem-words label.
void tst_Lernfortschritt::mistakesAndProblemWords_data()
{
    QTest::addColumn<QVector<answerlog::Row>>("log");
    QTest::addColumn<QString>("fehlerbild");
    QTest::addColumn<QString>("problemwoerter");
    const QString file = QStringLiteral("Fuenf");
    const QStringList haus{QStringLiteral("la maison"), QStringLiteral("das Haus")};
    const QStringList hund{QStringLiteral("le chien"), QStringLiteral("der Hund")};
    // Dates are taken relative to today. Rows 29 and 30 days back therefore fall on either side of
    // the 30-day window whenever the test runs.
    const QDate today = QDate::currentDate();
    using O = answerlog::Outcome;
    // Builds one wrong answer per day for the given number of days, counting back from today. For
    // example, wrongDays(haus, 7) gives seven rows dated today back to six days ago, each with
    // mistake kind "sonst" unless another kind is given.
    auto wrongDays = [&](const QStringList &pair, int days, const QString &mistake = QStringLiteral("sonst")) {
        QVector<answerlog::Row> rows;
        for (int d = 0; d < days; ++d)
            rows.append(answerRow(file, pair, today.addDays(-d), O::Wrong, mistake));
        return rows;
    };

    // With an empty log, both labels end in "keine" rather than being left empty.
    QTest::newRow("nothing answered") << QVector<answerlog::Row>{} << "Fehlerbild der letzten 30 Tage: keine Fehler"
                                      << "Problemwörter (mindestens 6-mal zuerst falsch): keine";
    {
        // Shares of the kinds, the most frequent first; a lenient answer's near miss
        // counts, a right one has none; older than 30 days, another direction, another
        // file and an answer taken back do not count.
        QVector<answerlog::Row> log{
            answerRow(file, haus, today, O::Lenient, QStringLiteral("akzent")),
            answerRow(file, haus, today.addDays(-29), O::Wrong, QStringLiteral("akzent")),
            answerRow(file, hund, today, O::Wrong, QStringLiteral("grossklein")),
            answerRow(file, hund, today, O::Wrong, QStringLiteral("fehlt")),
            answerRow(file, hund, today, O::Right),
            answerRow(file, hund, today.addDays(-30), O::Wrong, QStringLiteral("fehlt")),
            answerRow(QStringLiteral("Andere"), hund, today, O::Wrong, QStringLiteral("fehlt")),
        };
        answerlog::Row otherWay = answerRow(file, hund, today, O::Wrong, QStringLiteral("fehlt"));
        otherWay.direction = 1;
        answerlog::Row takenBack = answerRow(file, hund, today, O::Right, QStringLiteral("fehlt"));
        takenBack.overridden = true;
        log << otherWay << takenBack;
        // Four rows count here. There are two "akzent" rows (today's lenient one and the wrong one
        // from 29 days back), one "grossklein" row and one "fehlt" row, which gives 2/4 = 50 % and
        // 1/4 = 25 % each. The expected text lists fehlender Buchstabe before
        // Groß-/Kleinschreibung at equal shares.
        QTest::newRow("shares of the last 30 days")
            << log << "Fehlerbild der letzten 30 Tage: Akzent 50 %, fehlender Buchstabe 25 %, Groß-/Kleinschreibung 25 %"
            << "Problemwörter (mindestens 6-mal zuerst falsch): keine";
    }
    {
        // Six wrong first answers make a problem word, five do not, and neither do
        // wrong repeats of a day or a wrong answer taken back.
        QVector<answerlog::Row> log = wrongDays(haus, 7) + wrongDays(hund, 5);
        // Hund has five wrong first answers from wrongDays. This repeat is marked as not a first
        // answer, so it adds nothing to that count, and Hund stays below the threshold of six.
        answerlog::Row repeat = answerRow(file, hund, today, O::Wrong, QStringLiteral("sonst"));
        repeat.first = false;
        // Dated six days back, this would be a sixth day for Hund. It is overridden, so it still
        // leaves Hund at five.
        answerlog::Row takenBack = answerRow(file, hund, today.addDays(-6), O::Right, QStringLiteral("sonst"));
        takenBack.overridden = true;
        log << repeat << takenBack;
        // Every mistake in this log is of kind "sonst", so the mistakes label gives the single
        // share "anderer Fehler 100 %" whether or not the repeat is counted.
        QTest::newRow("problem words") << log << "Fehlerbild der letzten 30 Tage: anderer Fehler 100 %"
                                       << "Problemwörter (mindestens 6-mal zuerst falsch): la maison – das Haus (7-mal)";
        // Eight and six wrong first days: both reach the threshold, since six counts. The word
        // wrong more often is listed first, whatever order the rows were built in.
        QTest::newRow("most often wrong first")
            << wrongDays(hund, 8) + wrongDays(haus, 6) << "Fehlerbild der letzten 30 Tage: anderer Fehler 100 %"
            << "Problemwörter (mindestens 6-mal zuerst falsch): le chien – der Hund (8-mal), la maison – das Haus (6-mal)";
    }
}

// Builds a fresh database for each row: the file "Fuenf" with five words, entered in TabName, plus
// the row's answer log.
void tst_Lernfortschritt::mistakesAndProblemWords()
{
    QFETCH(QVector<answerlog::Row>, log);
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Fuenf"), 5);
    // Adds "Fuenf" to TabName next to the vocabulary table that makeVocabulary created.
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES ('Fuenf')"));
    logAnswers(fx.dbPath(), log);
    Lernfortschritt *w = Lernfortschritt::open(Direction::GermanToFrench, QStringLiteral("Fuenf"));
    QVERIFY(w);
    // QTEST compares against the data column named here, so the column names must match those
    // added in the _data function.
    QTEST(w->lblFehlerbild->text(), "fehlerbild");
    QTEST(w->lblProblemwoerter->text(), "problemwoerter");
    // A screen reader hears each of them whole.
    for (QLabel *label : {w->lblFehlerbild, w->lblProblemwoerter}) {
        // A label without an accessible interface would fail here instead of crashing on the next
        // call.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(label);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), label->text());
    }
}

// With five words and no answers logged, nothing is due on any day and all five cards count as
// never asked.
void tst_Lernfortschritt::figuresAreHeardOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("heard");
    QTest::newRow("due today") << "lblHeute" << "Heute fällig: 0";
    QTest::newRow("due tomorrow") << "lblMorgen" << "Morgen fällig: 0";
    QTest::newRow("due this week") << "lblWoche" << "In den nächsten 7 Tagen fällig: 0";
    QTest::newRow("never asked") << "lblNeu" << "Noch nie gefragt: 5";
}

// The label is looked up by its object name. It must show exactly the expected text, and its
// accessible name must equal that same text, so a screen reader hears the figure once and not
// twice.
void tst_Lernfortschritt::figuresAreHeardOnce()
{
    QFETCH(QString, control);
    QFETCH(QString, heard);
    Fixture fx;
    fx.makeVocabulary(QStringLiteral("Fuenf"), 5);
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES ('Fuenf')"));
    Lernfortschritt *w = Lernfortschritt::open(Direction::GermanToFrench, QStringLiteral("Fuenf"));
    QVERIFY(w);
    auto *label = w->findChild<QLabel *>(control);
    QVERIFY(label);
    QCOMPARE(label->text(), heard);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(label);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), heard);
    // The boxes' chart tells each box's days of rest, as its axis does.
    QVERIFY2(w->chtFaecher->accessibleDescription().startsWith(
                 QStringLiteral("Neu: 5, Fach 1 (ruht 1 Tag): 0, Fach 2 (ruht 2 Tage): 0, Fach 3 (ruht 4 Tage): 0")),
             qPrintable(w->chtFaecher->accessibleDescription()));
    // Only the start and the end of the description are checked. The rests double from box to box,
    // reaching 32 days at Fach 6.
    QVERIFY(w->chtFaecher->accessibleDescription().endsWith(QStringLiteral("Fach 6 (ruht 32 Tage): 0")));
}

// Two wrong answers name persons 2 and 5, then person 2 again. That makes three person mistakes:
// tu twice, for 2/3 rounded to 67 %, and vous once, for 33 %.
void tst_Lernfortschritt::wrongPersonsCountEach()
{
    // A conjugation group's answer names its wrong persons; each is a mistake of its own.
    Fixture fx;
    // The row holds the infinitive, its German meaning, then the six forms in the order of the
    // persons.
    const QStringList etre{"être", "sein", "suis", "es", "est", "sommes", "êtes", "sont"};
    importRows(FileType::Conjugation, QStringLiteral("Verben"), true, {etre}, {}, fx.dbPath());
    const QDate today = QDate::currentDate();
    logAnswers(fx.dbPath(), {answerRow(QStringLiteral("Verben"), etre, today, answerlog::Outcome::Wrong, QStringLiteral("person:2,5")),
                             answerRow(QStringLiteral("Verben"), etre, today.addDays(-1), answerlog::Outcome::Wrong,
                                       QStringLiteral("person:2"))});
    // The window is opened in the conjugation direction; the vocabulary directions do not apply to
    // a verb file.
    Lernfortschritt *w = Lernfortschritt::open(Direction::Conjugation, QStringLiteral("Verben"));
    QVERIFY(w);
    QCOMPARE(w->lblFehlerbild->text(),
             QStringLiteral("Fehlerbild der letzten 30 Tage: falsche Form bei tu 67 %, falsche Form bei vous 33 %"));
}

// This test fails, rather than skips, when pdftotext cannot be found on the PATH.
void tst_Lernfortschritt::pdfHoldsTheWholeTitleAndEveryFigure()
{
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!reader.isEmpty(), "pdftotext is missing: tools/install-deps.sh --tests installs it");
    Fixture fx;
    QVector<answerlog::Row> log;
    // Six wrong "akzent" answers on six different days. They reach the threshold of six, which
    // gives "(6-mal)" and "Akzent 100 %" in the expected text.
    for (int d = 0; d < 6; ++d) {
        log.append(answerRow(QStringLiteral("Beispiel_Lektion1"), {QStringLiteral("la maison"), QStringLiteral("das Haus")},
                             QDate::currentDate().addDays(-d), answerlog::Outcome::Wrong, QStringLiteral("akzent")));
        // Each row is set to the direction the window is opened in below, so the answers count for
        // that view.
        log.last().direction = int(Direction::FrenchToGerman);
    }
    logAnswers(fx.dbPath(), log);
    Lernfortschritt *w = Lernfortschritt::open(Direction::FrenchToGerman, QStringLiteral("Beispiel_Lektion1"));
    QVERIFY(w);
    // The "Noch nie gefragt" figure is taken from the file's own row count, so the test holds
    // however many words the file has.
    const int words = int(fx.rows(QStringLiteral("Beispiel_Lektion1")).size());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fortschritt.pdf"));
    QVERIFY(w->savePdf(pdf));

    QProcess p;
    // -layout keeps the page's arrangement, and "-" sends the text to standard output instead of
    // to a file.
    p.start(reader, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 30 seconds for pdftotext to finish.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // simplified() turns runs of spaces and line breaks into single spaces, so a phrase that the
    // layout spreads over several gaps still matches as one string.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QStringList expected = {
        QStringLiteral("Lernfortschritt – Beispiel_Lektion1"),
        QStringLiteral("Französisch → Deutsch"),
        QStringLiteral("Heute fällig: 0"),
        QStringLiteral("Morgen fällig: 0"),
        QStringLiteral("In den nächsten 7 Tagen fällig: 0"),
        QStringLiteral("Noch nie gefragt: %1").arg(words),
        QStringLiteral("Karten je Fach"),
        QStringLiteral("Fach 6"),
        QStringLiteral("32 Tage"),
        QStringLiteral("Richtige Antworten der letzten 30 Tage"),
        QStringLiteral("Fehlerbild der letzten 30 Tage: Akzent 100 %"),
        QStringLiteral("Problemwörter (mindestens 6-mal zuerst falsch): la maison – das Haus (6-mal)"),
    };
    // Each expected phrase must appear somewhere in the page text; on failure the whole text is
    // printed beside the missing phrase.
    for (const QString &figure : expected)
        QVERIFY2(text.contains(figure), qPrintable(QStringLiteral("„%1“ is not in: %2").arg(figure, text)));
}

SPRACHWABE_TEST_MAIN(tst_Lernfortschritt)
#include "tst_lernfortschritt.moc"
