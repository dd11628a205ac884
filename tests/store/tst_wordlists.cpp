#include "support/fixture.h"

#include "platform/apperror.h"
#include "store/exchange.h"
#include "store/wordlists.h"

#include <QTest>

using namespace wordlists;
using Rows = QVector<QStringList>;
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
    void kvtmlHead();
    void importIntoTheDatabase();
    void importIsAllOrNothing_data();
    void importIsAllOrNothing();
};

static QByteArray cp1252(const char *s) { return QByteArray(s); }

void tst_WordLists::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("header");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QVector<int>>("lines");
    const QStringList maison{QStringLiteral("la maison"), QStringLiteral("das Haus")};
    const QStringList chat{QStringLiteral("le chat"), QStringLiteral("die Katze")};

    QTest::newRow("semicolon, header") << QByteArray("F-Vok;D-Vok\r\nla maison;das Haus\r\nle chat;die Katze\r\n")
                                       << true << Rows{maison, chat} << QVector<int>{2, 3};
    QTest::newRow("comma, no header, no final break") << QByteArray("la maison,das Haus\nle chat,die Katze")
                                                       << false << Rows{maison, chat} << QVector<int>{1, 2};
    QTest::newRow("tab, German header names") << QByteArray("Französisch\tDeutsch\nla maison\tdas Haus\n")
                                              << true << Rows{maison} << QVector<int>{2};
    QTest::newRow("quoted separator, quote and line break")
        << QByteArray("\"c'est \"\"ça\"\"\";\"Komma; und\nZeile\"\nle chat;die Katze\n") << false
        << Rows{{QStringLiteral("c'est \"ça\""), QStringLiteral("Komma; und\nZeile")}, chat} << QVector<int>{1, 3};
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF" "l'élève;der Schüler\n") << false
                                    << Rows{{QStringLiteral("l'élève"), QStringLiteral("der Schüler")}} << QVector<int>{1};
    QTest::newRow("windows-1252") << cp1252("l'\xE9l\xE8ve;der Sch\xFCler \x80\n") << false
                                  << Rows{{QStringLiteral("l'élève"), QStringLiteral("der Schüler €")}} << QVector<int>{1};
    QString utf16Text = QStringLiteral("œuf;Ei\n");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    QTest::newRow("utf-16 with bom") << utf16 << false << Rows{{QStringLiteral("œuf"), QStringLiteral("Ei")}} << QVector<int>{1};
    QTest::newRow("empty lines skipped") << QByteArray("la maison;das Haus\n\n\nle chat;die Katze\n") << false
                                         << Rows{maison, chat} << QVector<int>{1, 4};
    QTest::newRow("kvtml with lessons")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"x\">\n"
                      "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><locale>de</locale></identifier>"
                      "<identifier id=\"1\"><locale>fr</locale></identifier></identifiers><entries>"
                      "<entry id=\"0\"><translation id=\"0\"><text>das Haus</text></translation>"
                      "<translation id=\"1\"><text>la maison</text></translation></entry></entries>"
                      "<lessons><container><name>L1</name><entry id=\"0\"/></container></lessons></kvtml>\n")
        << false << Rows{maison} << QVector<int>{3};
    QTest::newRow("xml whose second line lacks kvtml is text")
        << QByteArray("<?xml version=\"1.0\"?>\n<liste>x</liste>\n") << false
        << Rows{{QStringLiteral("<?xml version=\"1.0\"?>")}, {QStringLiteral("<liste>x</liste>")}} << QVector<int>{1, 2};
}

void tst_WordLists::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, header);
    QFETCH(Rows, rows);
    QFETCH(QVector<int>, lines);
    const Table table = read(file);
    QCOMPARE(table.hasHeader, header);
    QCOMPARE(table.rows, rows);
    QCOMPARE(table.lines, lines);
    QVERIFY(table.complete);
}

void tst_WordLists::preview()
{
    QByteArray big;
    for (int i = 0; i < 1000; ++i)
        big += "mot " + QByteArray::number(i) + ";Wort\n";
    const Table table = read(big, 5);
    QCOMPARE(table.rows.size(), 5);
    QVERIFY(!table.complete);
    QCOMPARE(table.rows.last().first(), QStringLiteral("mot 4"));
}

void tst_WordLists::notAWordList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only blank lines") << QByteArray("\n\r\n\n");
    QTest::newRow("broken kvtml") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml>\n<kvtml><entries><entry>");
}

void tst_WordLists::notAWordList()
{
    QFETCH(QByteArray, file);
    try {
        read(file);
        QFAIL("read a word list out of nothing");
    } catch (const AppError &e) {
        QCOMPARE(e.code(), ErrorCode::NotAWordList);
        QVERIFY(!e.description().isEmpty());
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
    const auto found = check(table, Kind::Vocabulary, {0, 1});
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
    QTest::addColumn<int>("kind");
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 2; ++k)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(f).arg(k))) << f << k;
}

void tst_WordLists::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, kind);
    const Kind k = kind ? Kind::Conjugation : Kind::Vocabulary;
    const int n = k == Kind::Vocabulary ? 2 : 8;
    Rows rows{{QStringLiteral("l’été"), QStringLiteral("der \"Sommer\"")},
              {QStringLiteral("c'est; ça"), QStringLiteral("zwei\nZeilen\tmit Tab")},
              {QStringLiteral(" Leerzeichen "), QString()},
              {QStringLiteral("œ Æ ç ù"), QStringLiteral("<&>")}};
    for (QStringList &r : rows)
        while (r.size() < n)
            r.append(QStringLiteral("form %1 é").arg(r.size()));
    const QByteArray bytes = format == 0 ? writeCsv(k, rows) : format == 1 ? writeTsv(rows) : writeKvtml(k, QStringLiteral("Titel"), rows);
    const Table back = read(bytes);
    QCOMPARE(back.rows, rows);
    if (format == 0)
        QCOMPARE(back.headerKind, std::optional<Kind>(k));
    if (format == 2)
        QCOMPARE(back.headerKind, std::optional<Kind>(k));
}

void tst_WordLists::kvtmlHead()
{
    const QByteArray bytes = writeKvtml(Kind::Vocabulary, QStringLiteral("L"), {{QStringLiteral("a"), QStringLiteral("b")}});
    const QList<QByteArray> lines = bytes.split('\n');
    QVERIFY(lines[0].startsWith("<?xml"));
    QVERIFY(lines[1].contains("kvtml"));
}

void tst_WordLists::importIntoTheDatabase()
{
    Fixture fx;
    const Rows rows{{QStringLiteral("l’été"), QStringLiteral("der Sommer")}, {QStringLiteral("un"), QString()}};
    QVERIFY(importRows(FileType::Vocabulary, QStringLiteral("Import_1"), true, rows, {}, fx.dbPath()));
    QCOMPARE(fx.registry(QStringLiteral("TabName")).last(), QStringLiteral("Import_1"));
    QCOMPARE(fx.rows(QStringLiteral("Import_1")).size(), 2);
    // Appending keeps what was there, in stored order.
    QVERIFY(importRows(FileType::Vocabulary, QStringLiteral("Import_1"), false, {{QStringLiteral("deux"), QStringLiteral("zwei")}},
                       {}, fx.dbPath()));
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
    tooLong[700][1] = QString(101, QLatin1Char('x'));
    QTest::newRow("cancelled midway, new file") << QStringLiteral("Neu") << true << good << true;
    QTest::newRow("cancelled midway, appending") << QStringLiteral("Beispiel_Lektion1") << false << good << true;
    QTest::newRow("over-long value") << QStringLiteral("Neu") << true << tooLong << false;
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
    Fixture fx;
    const QStringList tables = fx.tables();
    const QStringList registry = fx.registry(QStringLiteral("TabName"));
    const auto sample = fx.rows(QStringLiteral("Beispiel_Lektion1"));
    int asked = 0;
    try {
        const bool done = importRows(FileType::Vocabulary, name, newFile, rows, [&](int) { return ++asked < 2 || !cancel; },
                                     fx.dbPath());
        QVERIFY(cancel);
        QVERIFY(!done);
    } catch (const AppError &e) {
        QVERIFY(!cancel);
        QVERIFY(!e.description().isEmpty());
    }
    QCOMPARE(fx.tables(), tables);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), registry);
    QCOMPARE(fx.rows(QStringLiteral("Beispiel_Lektion1")), sample);
}

SPRACHWABE_TEST_MAIN(tst_WordLists)
#include "tst_wordlists.moc"
