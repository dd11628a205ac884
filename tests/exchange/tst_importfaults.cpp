/*
 * Tests what a word-list import keeps and how it reports it. The KVTML rows build lists of three
 * entries in several layouts and run checkWordList, then importWordList with a grade writer. They
 * compare the card boxes in both directions, the first card's right and wrong counts, and what
 * readKvtmlGrades gives alone. The encoding rows write files with bytes that form no character and
 * check the first problem text and which words get stored when problem rows are skipped. The
 * message rows compare importedNote and problemRowsNote for 0, 1 and 2, and run the program's
 * command line to see the same singular or plural wording. Each test builds its own Fixture, whose
 * folder and database hold the files and tables it reads back.
 */
#include "support/fixture.h"
#include "support/programrun.h"

#include "drill/lernkartei.h"
#include "platform/apperror.h"
#include "store/exchange.h"
#include "store/lernkarteistore.h"
#include "store/wordlists.h"
#include "services/wording.h"

#include <QFile>
#include <QTest>

// What an import keeps: every word with what was learned with it, nothing
// changed on the way, and messages that say what happened.
class tst_ImportFaults : public QObject {
    Q_OBJECT
private slots:
    void kvtmlGradesGoWithTheirWords_data();
    void kvtmlGradesGoWithTheirWords();
    void bytesThatAreNoCharacter_data();
    void bytesThatAreNoCharacter();
    void countsInMessages_data();
    void countsInMessages();
};

namespace {
// Writes the bytes into the fixture's folder and returns the path. The path is returned even when
// the open fails, so the caller does not learn of a failure here.
QString writeFile(const Fixture &fx, const QString &name, const QByteArray &bytes)
{
    const QString path = fx.folder() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Builds one KVTML grade element. fromid names the translation the grade was asked from. extra
// goes right after the opening tag, before currentgrade, so a row can place a foreign element
// inside a grade. The date is fixed.
QByteArray grade(const QByteArray &from, const QByteArray &current, const QByteArray &count = "4",
                 const QByteArray &errors = "1", const QByteArray &extra = {})
{
    return "<grade fromid=\"" + from + "\">" + extra + "<currentgrade>" + current + "</currentgrade><count>" + count
           + "</count><errorcount>" + errors + "</errorcount><date>2026-12-01T08:00:00</date></grade>";
}

// A list of three entries in the layout given: the identifiers element, the French
// and German identifiers, what stands before the entries, and the grades of each
// entry's French and German translation.
QByteArray kvtml(const QByteArray &identifiers, const QByteArray &fr, const QByteArray &de, const QByteArray &before,
                 const QVector<std::pair<QByteArray, QByteArray>> &grades)
{
    // Entry i holds words[i][0] as its French text and words[i][1] as its German text, so the
    // problem messages name entry 1 as la maison and entry 2 as le chat.
    const QByteArray words[3][2] = {{"la maison", "das Haus"}, {"le chat", "die Katze"}, {"le chien", "der Hund"}};
    QByteArray entries;
    // grades.value(i) gives an empty pair when the vector has fewer than i+1 items, so such an
    // entry carries no grade in either translation.
    for (int i = 0; i < 3; ++i)
        entries += "<entry id=\"" + QByteArray::number(i) + "\"><translation id=\"" + fr + "\"><text>" + words[i][0]
                   + "</text>" + grades.value(i).first + "</translation><translation id=\"" + de + "\"><text>"
                   + words[i][1] + "</text>" + grades.value(i).second + "</translation></entry>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"x\">\n"
           "<kvtml version=\"2.0\">\n"
           + before + identifiers + "<entries>\n" + entries + "</entries>\n</kvtml>\n";
}

// The box of each word's card in a direction, -1 for none, in list order.
QVector<int> boxes(const Fixture &fx, const QString &file, Direction direction)
{
    lernkartei::Store store(fx.dbPath());
    const auto cards = store.cards(file, direction);
    QVector<int> out;
    // Walking the stored rows rather than the cards keeps list order and gives one value per
    // stored row, so a row the import left out shortens the vector.
    for (const QStringList &row : fx.rows(file)) {
        const auto it = cards.constFind(lernkartei::keyOf(row));
        out.append(it == cards.cend() ? -1 : it->box);
    }
    return out;
}
} // namespace

void tst_ImportFaults::kvtmlGradesGoWithTheirWords_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QVector<int>>("toFrench"); // boxes after the import, -1: no card
    QTest::addColumn<QVector<int>>("toGerman");
    QTest::addColumn<QString>("problem");        // the one problem row, if any
    QTest::addColumn<QVector<int>>("counts");    // right and wrong of the first word's German → French card

    // Identifier 0 gets locale fr and identifier 1 gets locale de, so translation id 0 is French
    // and 1 is German.
    const QByteArray localised = "<identifiers><identifier id=\"0\"><locale>fr</locale></identifier>"
                                 "<identifier id=\"1\"><locale>de</locale></identifier></identifiers>\n";
    // Entry 1: both directions; entry 2: nothing; entry 3: German → French only.
    const auto usual = [](const QByteArray &fr, const QByteArray &de) {
        // A grade's fromid is the other language's identifier. The grade inside the French
        // translation comes from German, so entry 1 gets German → French box 2 and French → German
        // box 3, and entry 3 gets only German → French box 5.
        return QVector<std::pair<QByteArray, QByteArray>>{{grade(de, "2"), grade(fr, "3")}, {}, {grade(de, "5"), {}}};
    };
    // counts {3, 1} follows from the default grade, count 4 with errorcount 1: 3 right and 1 wrong
    // on the first word's German → French card.
    const QVector<int> f{2, -1, 5}, g{3, -1, -1}, counts{3, 1};
    QTest::newRow("locales") << kvtml(localised, "0", "1", {}, usual("0", "1")) << f << g << QString() << counts;
    // Without locales the rows expect order to decide: the first identifier listed stands for
    // French, here a before b.
    QTest::newRow("identifiers a and b without locales")
        << kvtml("<identifiers><identifier id=\"a\"/><identifier id=\"b\"/></identifiers>\n", "a", "b", {}, usual("a", "b"))
        << f << g << QString() << counts;
    // Listing 1 before 0 with French on id 1 checks that order, not the id's value, decides the
    // language.
    QTest::newRow("identifiers listed 1, 0 without locales")
        << kvtml("<identifiers><identifier id=\"1\"/><identifier id=\"0\"/></identifiers>\n", "1", "0", {}, usual("1", "0"))
        << f << g << QString() << counts;
    // An unknown element nested inside a grade is expected to be passed over, with the grade still
    // taken.
    QTest::newRow("an element inside a grade")
        << kvtml(localised, "0", "1", {},
                 {{grade("1", "2", "4", "1", "<kommentar><b>alt</b></kommentar>"), grade("0", "3")}, {}, {grade("1", "5"), {}}})
        << f << g << QString() << counts;
    // Entry elements inside information or lessons must not be taken for vocabulary; the boxes
    // stay those of the real entries.
    QTest::newRow("entries inside information")
        << kvtml(localised, "0", "1", "<information><entries><entry id=\"0\"/></entries></information>\n", usual("0", "1"))
        << f << g << QString() << counts;
    QTest::newRow("entries inside lessons")
        << kvtml(localised, "0", "1",
                 "<lessons><container><name>L1</name><entries><entry id=\"0\"/><entry id=\"2\"/></entries></container>"
                 "</lessons>\n",
                 usual("0", "1"))
        << f << g << QString() << counts;
    // A grade that cannot be read keeps its entry out, and only it.
    QTest::newRow("an element instead of a count")
        << kvtml(localised, "0", "1", {}, {{grade("1", "2", "<b>4</b>"), grade("0", "3")}, {}, {grade("1", "5"), {}}})
        << QVector<int>{-1, 5} << QVector<int>{-1, -1}
        << QStringLiteral("Eintrag 1 „la maison“ (Zeile 6): in <count> des Lernstands steht ein Element statt eines Werts.")
        << QVector<int>{};
    // The count in entry 2 is not an integer, so only entries 1 and 3 are stored. Entry 3 has no
    // grade here, so both vectors end in -1.
    QTest::newRow("a count that is no number")
        << kvtml(localised, "0", "1", {}, {{grade("1", "2"), grade("0", "3")}, {grade("1", "2", "viele"), {}}, {}})
        << QVector<int>{2, -1} << QVector<int>{3, -1}
        << QStringLiteral("Eintrag 2 „le chat“ (Zeile 7): „viele“ in <count> des Lernstands ist keine ganze Zahl.")
        << counts;
    // Counts are taken into 0 … 1,000,000, whatever number type wrote them.
    QTest::newRow("smallest int count, one error")
        << kvtml(localised, "0", "1", {}, {{grade("1", "2", "-2147483648", "1"), {}}}) << QVector<int>{2, -1, -1}
        << QVector<int>{-1, -1, -1} << QString() << QVector<int>{0, 1};
    // currentgrade 9 is expected in box 6. A count beyond any type with errorcount 3000000000
    // gives right 0 and wrong 1000000.
    QTest::newRow("counts beyond any number type")
        << kvtml(localised, "0", "1", {}, {{grade("1", "9", "99999999999999999999999", "3000000000"), {}}})
        << QVector<int>{6, -1, -1} << QVector<int>{-1, -1, -1} << QString() << QVector<int>{0, 1000000};
    // count 2147483647 is held to 1000000; with errorcount +7 the card has right 999993 and wrong
    // 7.
    QTest::newRow("more asked than any pupil")
        << kvtml(localised, "0", "1", {}, {{grade("1", "4", "2147483647", "+7"), {}}}) << QVector<int>{4, -1, -1}
        << QVector<int>{-1, -1, -1} << QString() << QVector<int>{1000000 - 7, 7};
}

void tst_ImportFaults::kvtmlGradesGoWithTheirWords()
{
    QFETCH(QByteArray, list);
    QFETCH(QVector<int>, toFrench);
    QFETCH(QVector<int>, toGerman);
    QFETCH(QString, problem);
    QFETCH(QVector<int>, counts);
    Fixture fx;
    const QString path = writeFile(fx, QStringLiteral("liste.kvtml"), list);
    // The check runs first. Its result, with the problem rows it found, is handed to
    // importWordList, which leaves those rows out.
    const ImportCheck check = checkWordList(path, FileType::Vocabulary);
    QCOMPARE(check.problemRows, problem.isEmpty() ? 0 : 1);
    if (!problem.isEmpty())
        QCOMPARE(check.problems.first().text, problem);
    const QString file = QStringLiteral("Liste");
    // The grade writer gets the same file type and list name as the import and a fixed date.
    const ImportResult result = importWordList(path, check, FileType::Vocabulary, file, true, true, {}, fx.dbPath(),
                                               drill::gradeWriter(FileType::Vocabulary, file, QDate(2026, 12, 13)));
    // Each problem row lowers the imported count by one from the three entries.
    QCOMPARE(result.imported, 3 - check.problemRows);
    QCOMPARE(boxes(fx, file, Direction::GermanToFrench), toFrench);
    QCOMPARE(boxes(fx, file, Direction::FrenchToGerman), toGerman);
    // Only rows with expected counts read the first stored row's German → French card. The
    // element-instead-of-count row has none, because its first entry is left out.
    if (!counts.isEmpty()) {
        lernkartei::Store store(fx.dbPath());
        const lernkartei::Card card =
            store.cards(file, Direction::GermanToFrench).value(lernkartei::keyOf(fx.rows(file).first()));
        QCOMPARE((QVector<int>{card.right, card.wrong}), counts);
    }
    // The reader alone gives the same grades as the import took over.
    const QVector<wordlists::EntryGrades> grades = wordlists::readKvtmlGrades(list);
    // The reader is expected to give one record per entry, even for entries the check refused, so
    // the size is three in every row.
    QCOMPARE(grades.size(), 3);
    // toFrench.last() > 0 holds only when the third stored row got a German → French box, which in
    // these rows is exactly when entry 3 carries a grade.
    QCOMPARE(grades[2].toFrench.has_value(), toFrench.last() > 0);
}

void tst_ImportFaults::bytesThatAreNoCharacter_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem"); // the first problem, empty: none
    QTest::addColumn<QStringList>("firstWords"); // what the rows hold, problems left out

    // Writes a byte-order mark, then each 16-bit unit, low byte first when little is set. This
    // lets units that form no character be placed by hand.
    const auto utf16 = [](const QVector<char16_t> &units, bool little) {
        QByteArray out = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (char16_t u : units) {
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            out += little ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
        }
        return out;
    };
    const auto units = [](const QString &s) { return QVector<char16_t>(s.utf16(), s.utf16() + s.size()); };
    const QString head = QStringLiteral("le chat;die Katze\n");

    for (const char b : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        const QByteArray file = QByteArray("l'\xE9t\xE9;der Sommer\nun") + b + ";eins\n";
        // The row name uses lower-case hex padded to two digits; the expected message uses upper
        // case.
        QTest::newRow(qPrintable(QStringLiteral("windows-1252 byte 0x%1").arg(uchar(b), 2, 16)))
            << file
            << QStringLiteral("Zeile 2: das Byte 0x%1 ist kein Zeichen (die Datei ist sonst Windows-1252).")
                   .arg(QString::number(uchar(b), 16).toUpper())
            << QStringList{QStringLiteral("l'été")};
    }
    // These bytes read as characters, so no problem is found and all three rows are kept.
    QTest::newRow("windows-1252 euro and oe are characters")
        << QByteArray("\x80;Euro\n\x9C" "uf;Ei\n\xE9t\xE9;Sommer\n") << QString()
        << QStringList{QStringLiteral("€"), QStringLiteral("œuf"), QStringLiteral("été")};
    // The message lists the unit's bytes in file order: 0xD83D written little-endian is 0x3D 0xD8.
    QTest::newRow("utf-16le lone high surrogate")
        << utf16(units(head) + QVector<char16_t>{u'u', u'n', 0xD83D, u';', u'e', u'i', u'n', u's', u'\n'}, true)
        << QStringLiteral("Zeile 2: die Bytes 0x3D 0xD8 sind nur ein halbes Zeichen (die Datei ist UTF-16).")
        << QStringList{QStringLiteral("le chat")};
    // Big-endian keeps the unit's order, so 0xDE00 is reported as 0xDE 0x00.
    QTest::newRow("utf-16be lone low surrogate")
        << utf16(units(head) + QVector<char16_t>{0xDE00, u';', u'x', u'\n'}, false)
        << QStringLiteral("Zeile 2: die Bytes 0xDE 0x00 sind nur ein halbes Zeichen (die Datei ist UTF-16).")
        << QStringList{QStringLiteral("le chat")};
    // A high surrogate as the last unit has no second half; 0xD800 little-endian gives 0x00 0xD8.
    QTest::newRow("utf-16le high surrogate at the very end")
        << utf16(units(head) + QVector<char16_t>{u'x', u';', 0xD800}, true)
        << QStringLiteral("Zeile 2: die Bytes 0x00 0xD8 sind nur ein halbes Zeichen (die Datei ist UTF-16).")
        << QStringList{QStringLiteral("le chat")};
    // One extra byte after the last whole unit is reported on its own, as the file's last byte.
    QTest::newRow("utf-16le odd last byte")
        << utf16(units(head) + QVector<char16_t>{u'x', u';', u'y'}, true) + "\x41"
        << QStringLiteral("Zeile 2: das letzte Byte 0x41 der Datei ist nur ein halbes Zeichen (die Datei ist UTF-16).")
        << QStringList{QStringLiteral("le chat")};
    // A pair split between two reads of the file is one character: 5461 lines of six
    // units after the mark fill the first read but for the pair's second half.
    QVector<char16_t> lines;
    // 5461 lines of six units are 32766 units, or 65532 bytes. With the two-byte mark that is
    // 65534, and the high surrogate brings the first 65536 bytes to an end just before the low
    // one.
    for (int i = 0; i < 5461; ++i)
        lines += units(QStringLiteral("ab;cd\n"));
    QTest::newRow("utf-16le pair across reads")
        << utf16(lines + QVector<char16_t>{0xD83D, 0xDE00, u';', u'x', u'\n'}, true) << QString()
        << QStringList(5461, QStringLiteral("ab")) + QStringList{QStringLiteral("\U0001F600")};
}

void tst_ImportFaults::bytesThatAreNoCharacter()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    QFETCH(QStringList, firstWords);
    Fixture fx;
    const QString path = writeFile(fx, QStringLiteral("liste.txt"), file);
    const ImportCheck check = checkWordList(path, FileType::Vocabulary, ImportChoices{false, {}});
    // Only the first problem's text is compared; an empty expectation means the check found none.
    QCOMPARE(check.problems.isEmpty() ? QString() : check.problems.first().text, problem);
    // Left out when the pupil says so; nothing changed stands in the file.
    const ImportResult result =
        importWordList(path, check, FileType::Vocabulary, QStringLiteral("Liste"), true, true, {}, fx.dbPath());
    // Every problem row the check counted is skipped, not stored.
    QCOMPARE(result.skipped, check.problemRows);
    QStringList stored;
    // Only each stored row's first column is compared.
    for (const QStringList &row : fx.rows(QStringLiteral("Liste")))
        stored.append(row.first());
    QCOMPARE(stored, firstWords);
}

void tst_ImportFaults::countsInMessages_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("imported");
    QTest::addColumn<QString>("cannot");
    // Zero takes the plural in both notes, like two; only one takes the singular.
    QTest::newRow("0") << 0 << QStringLiteral("0 Einträge wurden in die Vokabeldatei „L“ übernommen.")
                       << QStringLiteral("0 Zeilen können nicht übernommen werden:");
    QTest::newRow("1") << 1 << QStringLiteral("1 Eintrag wurde in die Vokabeldatei „L“ übernommen.")
                       << QStringLiteral("1 Zeile kann nicht übernommen werden:");
    QTest::newRow("2") << 2 << QStringLiteral("2 Einträge wurden in die Vokabeldatei „L“ übernommen.")
                       << QStringLiteral("2 Zeilen können nicht übernommen werden:");
}

void tst_ImportFaults::countsInMessages()
{
    QFETCH(int, n);
    QFETCH(QString, imported);
    QFETCH(QString, cannot);
    QCOMPARE(importedNote(n, FileType::Vocabulary, QStringLiteral("L")), imported);
    QCOMPARE(problemRowsNote(n), cannot);

    // The command line says the same of a list of n words, and of one with n bad lines.
    Fixture fx;
    // words holds n good rows. bad starts with one good row and adds n rows of three fields, so it
    // has n rows that do not fit.
    QByteArray words, bad = "la maison;das Haus\n";
    for (int i = 0; i < n; ++i) {
        words += "mot" + QByteArray::number(i) + ";Wort\n";
        bad += "un;deux;trois\n";
    }
    // With n at zero a header-only file is written, and the command-line part below is skipped.
    const QString good = writeFile(fx, QStringLiteral("gut.csv"), words.isEmpty() ? QByteArray("F-Vok;D-Vok\n") : words);
    const ProgramRun in = runProgram(fx, QStringLiteral(PROGRAM), {QStringLiteral("--importieren"), good});
    if (n > 0) {
        QCOMPARE(in.code, 0);
        // The import names the list after the file, gut, and the export reads that list back by
        // the same name.
        QCOMPARE(in.out, QStringLiteral("%1 als Vokabeldatei „gut“ übernommen.\n")
                             .arg(n == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträge").arg(n)));
        const ProgramRun out = runProgram(
            fx, QStringLiteral(PROGRAM), {QStringLiteral("--exportieren"), QStringLiteral("gut"), fx.folder() + "/aus.csv"});
        QCOMPARE(out.code, 0);
        QVERIFY2(out.out.startsWith(n == 1 ? QStringLiteral("1 Eintrag aus") : QStringLiteral("%1 Einträge aus").arg(n)),
                 qPrintable(out.out));
        const QString badPath = writeFile(fx, QStringLiteral("schlecht.csv"), bad);
        // A file with rows that do not fit is refused with exit code 1, and the singular or plural
        // line goes to stderr.
        const ProgramRun refused = runProgram(fx, QStringLiteral(PROGRAM), {QStringLiteral("--importieren"), badPath});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(n == 1 ? QStringLiteral("Diese Zeile passt nicht:")
                                             : QStringLiteral("Diese Zeilen passen nicht:")),
                 qPrintable(refused.err));
    }
}

SPRACHWABE_TEST_MAIN(tst_ImportFaults)
#include "tst_importfaults.moc"
