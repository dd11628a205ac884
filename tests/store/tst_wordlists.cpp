/*
 * Exercises reading word lists from bytes, writing them back and importing them into the fixture's
 * database. read turns a file into a Table whose rows, file line numbers, header flag and per-row
 * read problems are compared with data rows covering separators, quoting, encodings and kvtml;
 * files that are no word list must throw NotAWordList with a reason. check and mapRow judge and
 * reorder rows, the writers must round-trip every value and refuse control characters, and the
 * import tests require a failed or cancelled import to leave tables, registry and existing rows as
 * they were.
 */
#include "support/databasefixture.h"

#include "platform/apperror.h"
#include "store/exchange.h"
#include "store/wordlists.h"

#include <QFile>
#include <QTest>

using namespace wordlists;
using Rows = QVector<QStringList>;
// QTest columns and QFETCH need Rows registered as a metatype.
Q_DECLARE_METATYPE(Rows)

class tst_WordLists : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void preview();
    void notAWordList_data();
    void notAWordList();
    void problems();
    void roundTrip_data();
    void roundTrip();
    void controlCharactersAreRefusedOnWriting_data();
    void controlCharactersAreRefusedOnWriting();
    void kvtmlHead();
    void importSkipsProblemEntriesNotLines();
    void importTrimsEveryValue();
    void importIntoTheDatabase();
    void importIsAllOrNothing_data();
    void importIsAllOrNothing();
};

// Copies the literal's bytes unchanged, stopping at the first zero byte; the caller writes the
// bytes of the wanted encoding straight into the literal.
static QByteArray cp1252(const char *s) { return QByteArray(s); }

void tst_WordLists::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("header");
    QTest::addColumn<Rows>("rows");
    // The file line, counted from 1, on which each row starts.
    QTest::addColumn<QVector<int>>("lines");
    QTest::addColumn<QVector<int>>("problemRows"); // rows that reading found fault with
    const QStringList maison{QStringLiteral("la maison"), QStringLiteral("das Haus")};
    const QStringList chat{QStringLiteral("le chat"), QStringLiteral("die Katze")};

    QTest::newRow("semicolon, header") << QByteArray("F-Vok;D-Vok\r\nla maison;das Haus\r\nle chat;die Katze\r\n")
                                       << true << Rows{maison, chat} << QVector<int>{2, 3} << QVector<int>{};
    QTest::newRow("comma, no header, no final break") << QByteArray("la maison,das Haus\nle chat,die Katze")
                                                       << false << Rows{maison, chat} << QVector<int>{1, 2} << QVector<int>{};
    QTest::newRow("tab, German header names") << QByteArray("Französisch\tDeutsch\nla maison\tdas Haus\n")
                                              << true << Rows{maison} << QVector<int>{2} << QVector<int>{};
    QTest::newRow("quoted separator, quote and line break")
        << QByteArray("\"c'est \"\"ça\"\"\";\"Komma; und\nZeile\"\nle chat;die Katze\n") << false
        << Rows{{QStringLiteral("c'est \"ça\""), QStringLiteral("Komma; und\nZeile")}, chat} << QVector<int>{1, 3} << QVector<int>{};
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF" "l'élève;der Schüler\n") << false
                                    << Rows{{QStringLiteral("l'élève"), QStringLiteral("der Schüler")}} << QVector<int>{1} << QVector<int>{};
    // The expected row shows these bytes read as windows-1252, with the last byte as the euro
    // sign.
    QTest::newRow("windows-1252") << cp1252("l'\xE9l\xE8ve;der Sch\xFCler \x80\n") << false
                                  << Rows{{QStringLiteral("l'élève"), QStringLiteral("der Schüler €")}} << QVector<int>{1} << QVector<int>{};
    QString utf16Text = QStringLiteral("œuf;Ei\n");
    QByteArray utf16("\xFF\xFE");
    // The string's UTF-16 units are appended as raw bytes, two per character, after the byte-order
    // mark.
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    QTest::newRow("utf-16 with bom") << utf16 << false << Rows{{QStringLiteral("œuf"), QStringLiteral("Ei")}} << QVector<int>{1} << QVector<int>{};
    QTest::newRow("empty lines skipped") << QByteArray("la maison;das Haus\n\n\nle chat;die Katze\n") << false
                                         << Rows{maison, chat} << QVector<int>{1, 4} << QVector<int>{};
    // The French word comes first though its identifier is 1, so the columns follow the locales,
    // not the ids; the row's line is 3, where the entry stands.
    QTest::newRow("kvtml with lessons")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"x\">\n"
                      "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>de</locale></identifier>"
                      "<identifier id=\"1\"><locale>fr</locale></identifier></identifiers><entries>"
                      "<entry id=\"0\"><translation id=\"0\"><text>das Haus</text></translation>"
                      "<translation id=\"1\"><text>la maison</text></translation></entry></entries>"
                      "<lessons><container><name>L1</name><entry id=\"0\"/></container></lessons></kvtml>\n")
        << false << Rows{maison} << QVector<int>{3} << QVector<int>{};
    // Without kvtml on its second line the XML is read as text: each line becomes a row of one
    // value.
    QTest::newRow("xml whose second line lacks kvtml is text")
        << QByteArray("<?xml version=\"1.0\"?>\n<liste>x</liste>\n") << false
        << Rows{{QStringLiteral("<?xml version=\"1.0\"?>")}, {QStringLiteral("<liste>x</liste>")}} << QVector<int>{1, 2} << QVector<int>{};

    // The encoding comes from the evidence of the whole head, never from one byte.
    QTest::newRow("utf-8 with one stray byte stays utf-8")
        << QByteArray("l'élève;der Schüler\ncaf\xE9;Kaffee\nle chat;die Katze\n") << false
        << Rows{{QStringLiteral("l'élève"), QStringLiteral("der Schüler")}, {QStringLiteral("caf\uFFFD"), QStringLiteral("Kaffee")}, chat}
        << QVector<int>{1, 2, 3} << QVector<int>{1};
    // Writes each UTF-16 unit as two bytes, high byte first when bigEndian, with no byte-order
    // mark; œ, U+0153, gives 01 53 big-endian and 53 01 little-endian.
    const auto wide = [](const QString &text, bool bigEndian) {
        QByteArray out;
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
        }
        return out;
    };
    // With no mark, the byte order must be found from the bytes themselves, in either order.
    QTest::newRow("utf-16 big endian without bom") << wide(QStringLiteral("œuf;Ei\nle chat;die Katze\n"), true) << false
                                                   << Rows{{QStringLiteral("œuf"), QStringLiteral("Ei")}, chat}
                                                   << QVector<int>{1, 2} << QVector<int>{};
    QTest::newRow("utf-16 little endian without bom") << wide(QStringLiteral("œuf;Ei\nle chat;die Katze\n"), false) << false
                                                      << Rows{{QStringLiteral("œuf"), QStringLiteral("Ei")}, chat}
                                                      << QVector<int>{1, 2} << QVector<int>{};
    // The length 28 is given so the zero byte stays in the array; the zero is kept in the value
    // and row 0 is marked.
    QTest::newRow("a zero byte in a value") << QByteArray("un\0x;eins\nle chat;die Katze\n", 28) << false
                                            << Rows{{QStringLiteral("un") + QChar(0) + QStringLiteral("x"), QStringLiteral("eins")}, chat}
                                            << QVector<int>{1, 2} << QVector<int>{0};
    // The escape byte is kept in the value, and row 1 is marked.
    QTest::newRow("an escape sequence") << QByteArray("le chat;die Katze\n\x1B[31mrouge;rot\n") << false
                                        << Rows{chat, {QStringLiteral("\x1B[31mrouge"), QStringLiteral("rot")}}
                                        << QVector<int>{1, 2} << QVector<int>{1};
    // A quoted line break split between two reads of the file counts once.
    const QByteArray longField(65534, 'a');
    QTest::newRow("line break across reads") << QByteArray("\"" + longField + "\r\nb\";x\nle chat;die Katze\n") << false
                                             << Rows{{QString::fromLatin1(longField + "\r\nb"), QStringLiteral("x")}, chat}
                                             << QVector<int>{1, 3} << QVector<int>{};
    // Inside quotes a tab is no separator and CR LF stays in the word; the separator is still
    // taken to be the semicolon.
    QTest::newRow("tab and line breaks inside quotes are words")
        << QByteArray("\"a\tb\r\nc\";d\n") << false << Rows{{QStringLiteral("a\tb\r\nc"), QStringLiteral("d")}}
        << QVector<int>{1} << QVector<int>{};
}

void tst_WordLists::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, header);
    QFETCH(Rows, rows);
    QFETCH(QVector<int>, lines);
    QFETCH(QVector<int>, problemRows);
    const Table table = read(file);
    QCOMPARE(table.hasHeader, header);
    QCOMPARE(table.rows, rows);
    QCOMPARE(table.lines, lines);
    // Collects the indexes of rows with a non-empty problem text, to compare with problemRows.
    QVector<int> found;
    for (int r = 0; r < table.readProblems.size(); ++r)
        if (!table.readProblems[r].isEmpty())
            found.append(r);
    QCOMPARE(found, problemRows);
    // A read without a row limit must mark the table complete.
    QVERIFY(table.complete);
}

void tst_WordLists::preview()
{
    QByteArray big;
    for (int i = 0; i < 1000; ++i)
        big += "mot " + QByteArray::number(i) + ";Wort\n";
    // With a limit of 5, only the first five rows are read and the table is marked incomplete; the
    // fifth row is mot 4, since counting starts at 0.
    const Table table = read(big, 5);
    QCOMPARE(table.rows.size(), 5);
    QVERIFY(!table.complete);
    QCOMPARE(table.rows.last().first(), QStringLiteral("mot 4"));
}

void tst_WordLists::notAWordList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    const QByteArray head = "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml>\n<kvtml version=\"2.0\">";
    const QByteArray ids = "<identifiers><identifier id=\"0\"><locale>fr</locale></identifier>"
                           "<identifier id=\"1\"><locale>de</locale></identifier></identifiers>";
    const QByteArray entry = "<entry id=\"0\"><translation id=\"0\"><text>chat</text></translation>"
                             "<translation id=\"1\"><text>Katze</text></translation></entry>";
    // Each row names a word that the German refusal message must contain.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("keine Wörter");
    QTest::newRow("only blank lines") << QByteArray("\n\r\n\n") << QStringLiteral("keine Wörter");
    QTest::newRow("broken kvtml") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml>\n<kvtml><entries><entry>")
                                  << QStringLiteral("kein gültiges XML");
    // 5000 zero bytes are refused as binary data rather than read as a list.
    QTest::newRow("binary zeros") << QByteArray(5000, '\0') << QStringLiteral("Binärdaten");
    // Any entity declaration in the DOCTYPE is refused, whether it names an outside file or
    // expands into other entities.
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<kvtml>")
               + ids + "<entries>" + entry + "</entries></kvtml>"
        << QStringLiteral("Entitäten");
    QTest::newRow("entities that expand")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n<kvtml>")
               + ids + "<entries>" + entry + "</entries></kvtml>"
        << QStringLiteral("Entitäten");
    QTest::newRow("the same identifier twice")
        << head + "<identifiers><identifier id=\"0\"><locale>fr</locale></identifier><identifier id=\"0\"><locale>de</locale>"
                  "</identifier></identifiers><entries>" + entry + "</entries></kvtml>"
        << QStringLiteral("zweimal");
    // fr_CA counts as French too, so two French locales are refused.
    QTest::newRow("two french locales")
        << head + "<identifiers><identifier id=\"0\"><locale>fr</locale></identifier><identifier id=\"1\"><locale>fr_CA</locale>"
                  "</identifier></identifiers><entries>" + entry + "</entries></kvtml>"
        << QStringLiteral("Französisch");
    // An entry inside an entry, an entry id used twice and two translations with the same id in
    // one entry are each refused.
    QTest::newRow("nested entries") << head + ids + "<entries><entry id=\"0\"><entry id=\"1\"/></entry></entries></kvtml>"
                                    << QStringLiteral("in einem anderen");
    QTest::newRow("the same entry twice") << head + ids + "<entries>" + entry + entry + "</entries></kvtml>"
                                          << QStringLiteral("zweimal");
    QTest::newRow("two texts for one side")
        << head + ids + "<entries><entry id=\"0\"><translation id=\"0\"><text>a</text></translation>"
                        "<translation id=\"0\"><text>b</text></translation></entry></entries></kvtml>"
        << QStringLiteral("zwei Übersetzungen");
}

void tst_WordLists::notAWordList()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    try {
        read(file);
        QFAIL("read a word list out of nothing");
    } catch (const AppError &e) {
        // Every refusal uses the NotAWordList code; the reason is only checked as part of the
        // description.
        QCOMPARE(e.code(), ErrorCode::NotAWordList);
        QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
    }
}

void tst_WordLists::problems()
{
    const QByteArray file = "F-Vok;D-Vok\n"
                            "la maison;das Haus\n"
                            ";\n"
                            "trop;" + QByteArray(101, 'x') + "\n"
                            "un;zwei;drei\n";
    const Table table = read(file);
    const auto found = check(table, FileType::Vocabulary, {0, 1});
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].line, 3);
    QCOMPARE(found[1].line, 4);
    QVERIFY(found[1].text.contains(QStringLiteral("101")));
    QCOMPARE(found[2].line, 5);
    // Columns can be taken the other way round.
    QCOMPARE(mapRow(table.rows[0], {1, 0}), (QStringList{QStringLiteral("das Haus"), QStringLiteral("la maison")}));
}

void tst_WordLists::roundTrip_data()
{
    QTest::addColumn<int>("format"); // 0 csv, 1 tsv, 2 kvtml
    // 0 is vocabulary with 2 columns, 1 is conjugation with 8.
    QTest::addColumn<int>("kind");
    // Six rows, named by format and kind, such as 2 1 for kvtml conjugation.
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 2; ++k)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(f).arg(k))) << f << k;
}

void tst_WordLists::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, kind);
    const FileType k = kind ? FileType::Conjugation : FileType::Vocabulary;
    const int n = k == FileType::Vocabulary ? 2 : 8;
    // The values carry quotes, separators, all three kinds of line break, tabs, outer blanks, an
    // empty value and XML special characters; each must come back unchanged, so read trims
    // nothing.
    Rows rows{{QStringLiteral("l’été"), QStringLiteral("der \"Sommer\"")},
              {QStringLiteral("c'est; ça"), QStringLiteral("zwei\nZeilen\tmit Tab")},
              {QStringLiteral(" Leerzeichen "), QString()},
              {QStringLiteral("œ Æ ç ù"), QStringLiteral("<&>")},
              {QStringLiteral("Wagen\rRücklauf"), QStringLiteral("beide\r\nZeilenenden")},
              // Words, not formulas: they stay as they are.
              {QStringLiteral("=1+1"), QStringLiteral("-moins")},
              {QStringLiteral("@home"), QStringLiteral("+plus")}};
    // Short rows are padded to the kind's column count: a two-value row in a conjugation test gets
    // form 2 to form 7.
    for (QStringList &r : rows)
        while (r.size() < n)
            r.append(QStringLiteral("form %1 é").arg(r.size()));
    const QByteArray bytes = format == 0 ? writeCsv(k, rows) : format == 1 ? writeTsv(rows) : writeKvtml(k, QStringLiteral("Titel"), rows);
    const Table back = read(bytes);
    QCOMPARE(back.rows, rows);
    // writeTsv takes no kind, so only CSV and kvtml are expected to bring the kind back in their
    // head.
    if (format == 0)
        QCOMPARE(back.headerKind, std::optional<FileType>(k));
    if (format == 2)
        QCOMPARE(back.headerKind, std::optional<FileType>(k));
}

void tst_WordLists::controlCharactersAreRefusedOnWriting_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("named"); // what the message names
    QTest::newRow("csv") << 0 << QStringLiteral("Eintrag 2");
    QTest::newRow("tsv") << 1 << QStringLiteral("Eintrag 2");
    QTest::newRow("kvtml") << 2 << QStringLiteral("Eintrag 2");
    // The title is shown in the message with its escape written as U+001B.
    QTest::newRow("kvtml title") << 3 << QStringLiteral("Der Name „LU+001B“");
}

void tst_WordLists::controlCharactersAreRefusedOnWriting()
{
    QFETCH(int, format);
    QFETCH(QString, named);
    const Rows rows{{QStringLiteral("gut"), QStringLiteral("gut")}, {QStringLiteral("a") + QChar(0x1B), QStringLiteral("b")}};
    const Rows good{rows.first()};
    // Each writer must throw rather than write the escape character in the second row; format 3
    // passes only the good row, so the title alone is what gets refused.
    try {
        format == 0   ? writeCsv(FileType::Vocabulary, rows)
        : format == 1 ? writeTsv(rows)
        : format == 2 ? writeKvtml(FileType::Vocabulary, {}, rows)
                      : writeKvtml(FileType::Vocabulary, QStringLiteral("L") + QChar(0x1B), good);
        QFAIL("a control character was written");
    } catch (const AppError &e) {
        QVERIFY2(e.description().contains(named), qPrintable(e.description()));
        QVERIFY(e.description().contains(QStringLiteral("U+001B")));
    }
}

void tst_WordLists::kvtmlHead()
{
    const QByteArray bytes = writeKvtml(FileType::Vocabulary, QStringLiteral("L"), {{QStringLiteral("a"), QStringLiteral("b")}});
    const QList<QByteArray> lines = bytes.split('\n');
    QVERIFY(lines[0].startsWith("<?xml"));
    QVERIFY(lines[1].contains("kvtml"));
}

void tst_WordLists::importIntoTheDatabase()
{
    DatabaseFixture fx;
    const Rows rows{{QStringLiteral("l’été"), QStringLiteral("der Sommer")}, {QStringLiteral("un"), QString()}};
    // true makes a new file: the name is registered last in TabName, and the empty German value is
    // stored too.
    QVERIFY(importRows(FileType::Vocabulary, QStringLiteral("Import_1"), true, rows, {}, fx.dbPath()));
    QCOMPARE(fx.registry(QStringLiteral("TabName")).last(), QStringLiteral("Import_1"));
    QCOMPARE(fx.rows(QStringLiteral("Import_1")).size(), 2);
    // Appending keeps what was there, in stored order.
    QVERIFY(importRows(FileType::Vocabulary, QStringLiteral("Import_1"), false, {{QStringLiteral("deux"), QStringLiteral("zwei")}},
                       {}, fx.dbPath()));
    // Appending with false keeps the earlier rows ahead of the new one.
    const Rows back = exportRows(FileType::Vocabulary, QStringLiteral("Import_1"), fx.dbPath());
    QCOMPARE(back, (Rows{rows[0], rows[1], {QStringLiteral("deux"), QStringLiteral("zwei")}}));
    QCOMPARE(registeredType(QStringLiteral("Import_1"), fx.dbPath()), std::optional<FileType>(FileType::Vocabulary));
}

void tst_WordLists::importIsAllOrNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("newFile");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("cancel");
    const Rows good(1200, {QStringLiteral("mot"), QStringLiteral("Wort")});
    Rows tooLong = good;
    // Row 700 of 1200 gets a 101-character German value; only that row is at fault.
    tooLong[700][1] = QString(101, QLatin1Char('x'));
    QTest::newRow("cancelled midway, new file") << QStringLiteral("Neu") << true << good << true;
    QTest::newRow("cancelled midway, appending") << QStringLiteral("Beispiel_Lektion1") << false << good << true;
    QTest::newRow("over-long value") << QStringLiteral("Neu") << true << tooLong << false;
    // The fixture already holds Beispiel_Lektion1, so the same name in lower case is taken.
    QTest::newRow("name taken in another case") << QStringLiteral("beispiel_lektion1") << true << good << false;
    QTest::newRow("appending to a file that is not listed") << QStringLiteral("Gibtsnicht") << false << good << false;
    QTest::newRow("refused name") << QStringLiteral("DROP TABLE x") << true << good << false;
}

void tst_WordLists::importIsAllOrNothing()
{
    QFETCH(QString, name);
    QFETCH(bool, newFile);
    QFETCH(Rows, rows);
    QFETCH(bool, cancel);
    DatabaseFixture fx;
    const QStringList tables = fx.tables();
    const QStringList registry = fx.registry(QStringLiteral("TabName"));
    const auto sample = fx.rows(QStringLiteral("Beispiel_Lektion1"));
    int asked = 0;
    try {
        // The progress callback returns true on its first call; on the second, with cancel set, 2
        // < 2 fails and !cancel is false, so the import is told to stop. Without cancel it always
        // returns true.
        const bool done = importRows(FileType::Vocabulary, name, newFile, rows, [&](int) { return ++asked < 2 || !cancel; },
                                     fx.dbPath());
        // A cancelled import returns false without throwing; every other row must throw, with a
        // message.
        QVERIFY(cancel);
        QVERIFY(!done);
    } catch (const AppError &e) {
        QVERIFY(!cancel);
        QVERIFY(!e.description().isEmpty());
    }
    // Whether cancelled or refused, the import must leave the tables, the registry and the sample
    // file's rows as they were before.
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), registry);
    QCOMPARE(fx.rows(QStringLiteral("Beispiel_Lektion1")), sample);
}

static QString writeFile(const DatabaseFixture &fx, const QString &name, const QByteArray &bytes)
{
    const QString path = fx.folder() + QLatin1Char('/') + name;
    QFile f(path);
    // If the file cannot be opened, nothing is written, but the path is returned all the same.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

void tst_WordLists::importSkipsProblemEntriesNotLines()
{
    // Three entries on one line, the second too long, and a fourth on the next line.
    DatabaseFixture fx;
    const auto entry = [](int id, const QByteArray &fr) {
        return "<entry id=\"" + QByteArray::number(id) + "\"><translation id=\"0\"><text>" + fr
               + "</text></translation><translation id=\"1\"><text>de</text></translation></entry>";
    };
    const QString path = writeFile(fx, QStringLiteral("l.kvtml"),
                                   "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml>\n<kvtml version=\"2.0\"><entries>" + entry(1, "un")
                                       + entry(2, QByteArray(101, 'x')) + entry(3, "trois") + "\n" + entry(4, "quatre")
                                       + "</entries></kvtml>\n");
    const ImportCheck check = checkWordList(path, FileType::Vocabulary);
    // The four entries count as four rows although the first three share one line; only the
    // second, with 101 characters, is a problem, at row index 1.
    QCOMPARE(check.rows, 4);
    QCOMPARE(check.problemRows, 1);
    QCOMPARE(check.problems.first().row, 1);
    // With skipping allowed, only the bad entry is left out: its neighbours on the same line are
    // stored, and quatre from the next line comes last.
    const ImportResult result = importWordList(path, check, FileType::Vocabulary, QStringLiteral("Vier"), true, true, {}, fx.dbPath());
    QCOMPARE(result.imported, 3);
    QCOMPARE(result.skipped, 1);
    const QList<QStringList> stored = fx.rows(QStringLiteral("Vier"));
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.last().first(), QStringLiteral("quatre"));
    // Without leave to skip, one problem refuses everything.
    QVERIFY_THROWS_EXCEPTION(AppError, importWordList(path, check, FileType::Vocabulary, QStringLiteral("Keine"), true,
                                                      false, {}, fx.dbPath()));
    // The refused import leaves no Keine table behind.
    QVERIFY(!fx.tables().contains(QStringLiteral("Keine")));
}

void tst_WordLists::importTrimsEveryValue()
{
    DatabaseFixture fx;
    const QString path = writeFile(fx, QStringLiteral("l.csv"), " le chat ;  die Katze\nla maison;das Haus \n");
    // No kind is given for the check; three values have outer blanks: le chat, die Katze and das
    // Haus.
    const ImportCheck check = checkWordList(path, std::nullopt);
    QCOMPARE(check.trimmed, 3);
    const ImportResult result = importWordList(path, check, FileType::Vocabulary, QStringLiteral("Getrimmt"), true, false, {},
                                               fx.dbPath());
    // The import reports the same three trimmed values and stores them without their blanks.
    QCOMPARE(result.trimmed, 3);
    QCOMPARE(fx.rows(QStringLiteral("Getrimmt")),
             (QList<QStringList>{{QStringLiteral("le chat"), QStringLiteral("die Katze")},
                                 {QStringLiteral("la maison"), QStringLiteral("das Haus")}}));
}

QTEST_GUILESS_MAIN(tst_WordLists)
#include "tst_wordlists.moc"
