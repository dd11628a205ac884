/*
 * Checks the rules for file names that become table names, and the statements built from them.
 * Each names row pairs a name with whether fileNameProblem accepts it and a word its refusal must
 * hold. The three statement builders must then throw that same refusal, or quote the accepted name
 * and create and drop a real table in the fixture's database. shownName's escaping, the exact
 * statement texts and the columns the engine reports are checked on their own.
 */
#include "support/databasefixture.h"

#include "platform/apperror.h"
#include "store/directconnection.h"
#include "store/statements.h"

#include <QTest>

class tst_Statements : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void shownNames_data();
    void shownNames();
    void statementsQuoteTheCheckedName();
    void createdTablesHaveTheColumnsOfTheirKind();
};

void tst_Statements::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("reason"); // a word the refusal must contain

    QTest::newRow("plain") << "Lektion3" << true << "";
    QTest::newRow("underscore") << "Unite_5_Verbes" << true << "";
    QTest::newRow("leading underscore") << "_alt" << true << "";
    QTest::newRow("umlauts and ß") << "Übungen_für_Straße" << true << "";
    QTest::newRow("French letters") << "Leçons_été_œuvre" << true << "";
    // 64 characters is the longest name accepted; one more is refused with a message that names
    // 64.
    QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << true << "";
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false << "64";
    QTest::newRow("empty") << "" << false << "Namen";
    QTest::newRow("blanks only") << "   " << false << "Namen";
    QTest::newRow("blank") << "Lektion 3" << false << "Leerzeichen";
    QTest::newRow("hyphen") << "Lektion-3" << false << "„-“";
    QTest::newRow("leading digit") << "3Lektion" << false << "Ziffer";
    QTest::newRow("keyword") << "select" << false << "reserviert";
    QTest::newRow("keyword upper") << "TABLE" << false << "reserviert";
    QTest::newRow("registry") << "TabName" << false << "Verzeichnis";
    // Registry names are refused in any case: tabname2 matches TabName2.
    QTest::newRow("registry 2, other case") << "tabname2" << false << "Verzeichnis";
    QTest::newRow("internal table") << "sqlite_master" << false << "reserviert";
    // Program tables are refused whatever their case, as LernKartei and antworten show.
    QTest::newRow("Lernkartei record") << "LernKartei" << false << "Tabelle des Programms";
    QTest::newRow("answer log") << "antworten" << false << "Tabelle des Programms";
    QTest::newRow("old days' counts") << "Tageszahlen" << false << "Tabelle des Programms";
    QTest::newRow("test days") << "klassenarbeiten" << false << "Tabelle des Programms";
    QTest::newRow("class lists") << "KlassenListen" << false << "Tabelle des Programms";
    QTest::newRow("days sent to the class") << "klassenabgaben" << false << "Tabelle des Programms";
    QTest::newRow("memory model fits") << "GedaechtnisModell" << false << "Tabelle des Programms";
    QTest::newRow("quote") << "a\"b" << false << "„\"“";
    QTest::newRow("bracket") << "a]b" << false << "„]“";
    // This name is refused at its first blank, so the message names the blank rather than the
    // SELECT after it.
    QTest::newRow("injection, create as select") << "t AS SELECT * FROM TabName --" << false << "Leerzeichen";
    QTest::newRow("injection, statement end") << "t;DROP" << false << "„;“";
    // Only some letters beyond ASCII pass: the German and French ones above are accepted, while a
    // Greek letter is refused and named in the message.
    QTest::newRow("Greek letter") << "Λέξεις" << false << "„Λ“";
    // Characters that would not show are named in the message by their code, as U+ and four hex
    // digits, the way shownName writes them.
    QTest::newRow("tab") << "a\tb" << false << "„U+0009“";
    // A non-breaking space counts as a blank, and a name made only of such spaces counts as empty,
    // like the blank-only row.
    QTest::newRow("non-breaking space") << "Lektion\u00A03" << false << "Leerzeichen";
    QTest::newRow("non-breaking spaces only") << "\u00A0\u00A0" << false << "Namen";
    QTest::newRow("narrow no-break space") << "Lektion\u202F3" << false << "Leerzeichen";
    QTest::newRow("right-to-left override") << "abc\u202Egnal" << false << "„U+202E“";
    QTest::newRow("zero-width space") << "ab\u200Bc" << false << "„U+200B“";
    QTest::newRow("combining accent") << "e\u0301cole" << false << "„U+0301“";
    QTest::newRow("bell") << "a\u0007" << false << "„U+0007“";
    QTest::newRow("emoji shows as itself") << "Tiere_\U0001F41D" << false << "„\U0001F41D“";
    // The long s is not folded to s when keywords are compared, so ſelect is no keyword and is
    // accepted.
    QTest::newRow("long s is no keyword") << "ſelect" << true << "";
}

void tst_Statements::names()
{
    QFETCH(QString, name);
    QFETCH(bool, good);
    QFETCH(QString, reason);
    const QString problem = fileNameProblem(name);
    QCOMPARE(problem.isEmpty(), good);
    // For accepted names reason is empty, and contains with an empty string is true, so this check
    // only bites on refusals.
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    // Nothing in the message hides itself or turns the text around.
    for (QChar c : problem)
        QVERIFY2(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format
                     && c.category() != QChar::Mark_NonSpacing && c.unicode() != 0x00A0,
                 qPrintable(QString::number(c.unicode(), 16)));

    // A refused name never reaches the database: the statement is not even built.
    DatabaseFixture fx;
    // The tables are taken before any statement is built; the comparison at the end requires that
    // neither a refused name nor the create-and-drop of an accepted one leaves anything behind.
    const QStringList before = fx.tables();
    // The three builders share one signature, so they fit in one list and each gets the same
    // check.
    for (auto build : {createVocabularyFileStatement, createConjugationFileStatement, dropFileStatement}) {
        if (good) {
            QVERIFY(build(name).contains(QLatin1Char('"') + name + QLatin1Char('"')));
        } else {
            try {
                build(name);
                QFAIL("a refused name made a statement");
            } catch (const AppError &e) {
                QCOMPARE(e.code(), ErrorCode::InvalidName);
                // The thrown description must be the very text fileNameProblem returned for the
                // name.
                QCOMPARE(e.description(), problem);
            }
        }
    }
    if (good) {
        // The fixture's table list must show the new table, so this connection reaches the
        // fixture's database.
        DirectConnection c;
        c.execute(createVocabularyFileStatement(name));
        QVERIFY(fx.tables().contains(name));
        c.execute(dropFileStatement(name));
    }
    QCOMPARE(fx.tables(), before);
}

void tst_Statements::shownNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Übung_für_Noël" << "Übung_für_Noël";
    // Direction marks, invisible characters, blanks other than the plain space, line breaks,
    // combining marks and lone surrogates become U+ and four upper-case hex digits; plain spaces
    // and accented letters stay.
    QTest::newRow("direction marks") << "a\u202Eb\u2066c\u200Fd" << "aU+202EbU+2066cU+200Fd";
    QTest::newRow("invisible") << "a\u00ADb\uFEFFc\u3164d" << "aU+00ADbU+FEFFcU+3164d";
    QTest::newRow("blanks other than the plain one") << "a b\u00A0c" << "a bU+00A0c";
    QTest::newRow("line break") << "a\nb\u2028c" << "aU+000AbU+2028c";
    QTest::newRow("combining") << "e\u0301" << "eU+0301";
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << "U+D800";
    // The emoji is a surrogate pair and stays as itself, while the lone surrogate above is
    // escaped, so a pair is judged as one character.
    QTest::newRow("emoji") << "\U0001F41D" << "\U0001F41D";
}

void tst_Statements::shownNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(shownName(name), shown);
}

void tst_Statements::statementsQuoteTheCheckedName()
{
    // The name is double-quoted, while the column names sit in square brackets, since they hold -
    // and /.
    QCOMPARE(createVocabularyFileStatement(QStringLiteral("Lektion1")),
             QStringLiteral("CREATE TABLE \"Lektion1\" ([F-Vok] Text(100), [D-Vok] Text(100))"));
    QCOMPARE(createConjugationFileStatement(QStringLiteral("Verben")),
             QStringLiteral("CREATE TABLE \"Verben\" ([Infinitiv] Text(50), [Uebers] Text(50), [Je] Text(50), "
                            "[Tu] Text(50), [Il/Elle] Text(50), [Nous] Text(50), [Vous] Text(50), [Ils/Elles] Text(50))"));
    QCOMPARE(dropFileStatement(QStringLiteral("Verben")), QStringLiteral("DROP TABLE \"Verben\""));
}

void tst_Statements::createdTablesHaveTheColumnsOfTheirKind()
{
    DatabaseFixture fx;
    DirectConnection c;
    c.execute(createVocabularyFileStatement(QStringLiteral("Vok")));
    c.execute(createConjugationFileStatement(QStringLiteral("Konj")));
    // The columns come back without their brackets, in declared order, each with its declared
    // type.
    QCOMPARE(fx.columns(QStringLiteral("Vok")), QStringList({"F-Vok Text(100)", "D-Vok Text(100)"}));
    QCOMPARE(fx.columns(QStringLiteral("Konj")),
             QStringList({"Infinitiv Text(50)", "Uebers Text(50)", "Je Text(50)", "Tu Text(50)", "Il/Elle Text(50)",
                          "Nous Text(50)", "Vous Text(50)", "Ils/Elles Text(50)"}));
    // An existing table is refused by the engine, with a German reason.
    try {
        c.execute(createVocabularyFileStatement(QStringLiteral("Vok")));
        QFAIL("created a table twice");
    } catch (const AppError &e) {
        // The engine's refusal reaches the caller as an AppError whose description must hold
        // schon.
        QVERIFY2(e.description().contains(QStringLiteral("schon")), qPrintable(e.description()));
    }
    // Names are case-blind in the database, so another case is the same file.
    QVERIFY_THROWS_EXCEPTION(AppError, c.execute(createVocabularyFileStatement(QStringLiteral("VOK"))));
}

QTEST_GUILESS_MAIN(tst_Statements)
#include "tst_statements.moc"
