/*
 * Builds random word lists, writes them as delimited or KVTML files, damages half of them, and
 * runs the program's --importieren on each. initTestCase fixes the seed and the run count.
 * delimited and kvtml each call runFormat, which derives one generator per file from the seed, the
 * run number and the format, so any file can be rebuilt from the seed alone. The helpers make the
 * words, the two file layouts, the damage and the values the program should store. One Fixture
 * serves all files of a format. Each run imports under its own list name and checks the database
 * and any leftover journal files; for undamaged files it also checks the exact words and the
 * German → French boxes.
 */
#include "support/fixture.h"
#include "support/programrun.h"

#include "store/lernkarteistore.h"
#include "store/wordlists.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <random>

// Word lists of every kind, written with words that are hard to keep (quotes,
// separators, line breaks, blanks at the ends, characters beyond Latin-1) and then
// damaged byte by byte, each imported by the real program. Whatever the file, the
// program ends by itself; a list it takes over holds exactly the words of the file
// (where the test knows them), and a list it refuses leaves db1.mdb byte for byte
// as it was.
//
// The run is seeded: SPRACHWABE_FUZZ_SEED replays a run, SPRACHWABE_FUZZ_RUNS sets
// the number of files per format (default 300). A failure names the seed and the
// file's number and leaves the file in the temporary folder.
class tst_ImportFuzz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void delimited();
    void kvtml();

private:
    void runFormat(bool kvtml);
    // Zero until initTestCase sets it from SPRACHWABE_FUZZ_SEED or the system generator.
    quint64 m_seed = 0;
    // Kept unless SPRACHWABE_FUZZ_RUNS holds a positive number.
    int m_runs = 300;
};

namespace {
using Rows = QVector<QStringList>;
using Rng = std::mt19937_64;

// Returns a value in 0 … n−1. n must be positive, since the modulo would divide by zero.
int below(Rng &rng, int n) { return int(rng() % quint64(n)); }
// chance(rng, 15) is true for 15 of the 100 values below gives.
bool chance(Rng &rng, int percent) { return below(rng, 100) < percent; }

// A word that is hard to keep. `latin` keeps to characters that Windows-1252 holds
// and that never read as UTF-8 there (no byte 0x80–0xBF).
QString hardWord(Rng &rng, bool latin)
{
    static const QStringList pieces{QStringLiteral("a"),  QStringLiteral("mot"), QStringLiteral("Wort"),
                                    QStringLiteral(" "),  QStringLiteral("'"),   QStringLiteral("\""),
                                    QStringLiteral(";"),  QStringLiteral(","),   QStringLiteral("\t"),
                                    QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("é"),
                                    QStringLiteral("è"),  QStringLiteral("à"),   QStringLiteral("ç"),
                                    QStringLiteral("ü"),  QStringLiteral("ß"),   QStringLiteral("<"),
                                    QStringLiteral("&"),  QStringLiteral(">"),   QStringLiteral("]]>"),
                                    QStringLiteral("œ"),  QStringLiteral("€"),   QStringLiteral("\U0001F600"),
                                    QStringLiteral("\r")};
    // The last four pieces, œ, €, the emoji and the lone \r, are never picked for latin words.
    const int latinPieces = int(pieces.size()) - 4;
    QString word;
    // Leading and trailing blanks, each added in 15 of 100 words, test the trimming.
    if (chance(rng, 15))
        word += QStringLiteral("  ");
    const int n = 1 + below(rng, 8);
    for (int i = 0; i < n; ++i)
        word += pieces[below(rng, latin ? latinPieces : int(pieces.size()))];
    if (chance(rng, 15))
        word += QStringLiteral(" \t");
    // A 101-character word replaces everything, one over the 100 that acceptable allows, so its
    // row must be refused.
    if (chance(rng, 3))
        word = QString(101, QLatin1Char('x')); // too long for a column
    // Clearing comes after the long case, so a word made long can still end empty.
    if (chance(rng, 3))
        word.clear();
    return word;
}

// What the program should store of a row, and whether it takes the row at all.
QStringList stored(const QStringList &row)
{
    // Uses the program's own trimValues, so the expectation follows whatever it strips.
    QStringList values = row;
    wordlists::trimValues(values);
    return values;
}
// A row is taken only when no value is over 100 characters and at least one value is not empty. A
// row of two empty words is refused.
bool acceptable(const QStringList &values)
{
    bool any = false;
    for (const QString &v : values) {
        if (v.size() > 100)
            return false;
        any = any || !v.isEmpty();
    }
    return any;
}

// A value with none of tab, semicolon, comma, quote, CR or LF, and not empty, is written bare. Any
// other value is quoted with inner quotes doubled: a;b becomes "a;b", an empty value becomes "",
// and he"s becomes "he""s".
QString quotedField(const QString &v)
{
    static const QString special = QStringLiteral("\t;,\"\r\n");
    if (std::none_of(v.begin(), v.end(), [](QChar c) { return special.contains(c); }) && !v.isEmpty())
        return v;
    QString inner = v;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// 0 is plain UTF-8, 1 is UTF-8 with a byte-order mark, 2 and 3 are UTF-16 little- and big-endian
// with their marks, and anything else is Latin-1.
QByteArray encoded(const QString &text, int encoding)
{
    switch (encoding) {
    case 0:
        return text.toUtf8();
    case 1:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case 2:
    case 3: {
        QByteArray out = encoding == 2 ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        // Each QChar is one UTF-16 unit, so the emoji goes out as its two surrogate units.
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            out += encoding == 2 ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
        }
        return out;
    }
    default:
        return text.toLatin1(); // the Latin words only: Windows-1252 and Latin-1 agree on them
    }
}

// A delimited list of the rows: separator, header, encoding, line breaks at random.
QByteArray delimitedFile(Rng &rng, const Rows &rows)
{
    // The separator is tab, semicolon or comma, one of them per file.
    const QChar separator = QStringLiteral("\t;,").at(below(rng, 3));
    const QString lineBreak = chance(rng, 50) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const int header = below(rng, 3); // none, F-Vok/D-Vok, Deutsch/Französisch
    // row[0] is the French word and row[1] the German one. Under the Deutsch/Französisch header,
    // row[1] is written first.
    const bool swapped = header == 2;
    QString text;
    if (header == 1)
        text += QStringLiteral("F-Vok") + separator + QStringLiteral("D-Vok") + lineBreak;
    if (header == 2)
        text += QStringLiteral("Deutsch") + separator + QStringLiteral("Französisch") + lineBreak;
    for (const QStringList &row : rows)
        text += quotedField(row[swapped ? 1 : 0]) + separator + quotedField(row[swapped ? 0 : 1]) + lineBreak;
    // One file in five loses its last line break.
    if (chance(rng, 20))
        text.chop(lineBreak.size());
    // Latin-1 is chosen only when every character is below 0x100, since toLatin1 would lose the
    // others. Such lists get it three times in ten; all others get one of the four Unicode forms.
    bool latin = true;
    for (const QStringList &row : rows)
        for (const QString &v : row)
            for (QChar c : v)
                latin = latin && c.unicode() < 0x100;
    return encoded(text, latin && chance(rng, 30) ? 4 : below(rng, 4));
}

// Escapes <, & and >, and writes \r as a character reference, because an XML parser turns a
// literal CR into a line feed.
QString xmlText(const QString &v)
{
    QString out;
    for (QChar c : v) {
        if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("&#13;");
        else
            out += c;
    }
    return out;
}

// One grade as written into the file: currentgrade, count and errorcount.
struct KvtmlGrade {
    int grade = 0, count = 0, errors = 0;
};

// A KVTML list of the rows in one of the layouts other trainers write, with a
// grade for some of them (German asked, French answered).
QByteArray kvtmlFile(Rng &rng, const Rows &rows, QVector<std::optional<KvtmlGrade>> &grades)
{
    // fr and de are two different ids from this list, so numbers, letters and language codes all
    // occur.
    static const QStringList ids{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"),
                                 QStringLiteral("fr"), QStringLiteral("de")};
    QString fr = ids[below(rng, int(ids.size()))], de;
    do
        de = ids[below(rng, int(ids.size()))];
    while (de == fr);
    const bool locales = chance(rng, 70);
    const bool frFirst = !locales || chance(rng, 50); // without locales the first one is French
    // The name element is always written; the locale element only when locales is set.
    const auto identifier = [&](const QString &id, const char *locale) {
        return QStringLiteral("<identifier id=\"%1\"><name>%2</name>%3</identifier>\n")
            .arg(id, QString::fromLatin1(locale),
                 locales ? QStringLiteral("<locale>%1</locale>").arg(QString::fromLatin1(locale)) : QString());
    };
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
                                  "<kvtml version=\"2.0\">\n");
    // Three files in ten get an information block, with its own entries element, before the
    // identifiers.
    if (chance(rng, 30))
        text += QStringLiteral("<information><title>T</title><entries><entry id=\"0\"/></entries></information>\n");
    text += QStringLiteral("<identifiers>\n") + (frFirst ? identifier(fr, "fr") + identifier(de, "de")
                                                         : identifier(de, "de") + identifier(fr, "fr"))
            + QStringLiteral("</identifiers>\n");
    // The lessons block goes before or after the real entries, so its entry elements are tried in
    // both places.
    const QString lessons = QStringLiteral("<lessons><container><name>L</name><entries><entry id=\"0\"/></entries>"
                                           "<entry id=\"1\"/></container></lessons>\n");
    const bool lessonsFirst = chance(rng, 30);
    if (lessonsFirst)
        text += lessons;
    text += QStringLiteral("<entries>\n");
    // Cleared so it holds exactly one record per row, with the same index as rows.
    grades.clear();
    for (int i = 0; i < rows.size(); ++i) {
        std::optional<KvtmlGrade> g;
        QString gradeXml;
        if (chance(rng, 40)) {
            // grade runs 0 … 8, count −2 … 17 and errors 0 … 4, so negative counts and grades
            // above the top box both occur.
            g = KvtmlGrade{below(rng, 9), below(rng, 20) - 2, below(rng, 5)};
            // The chained arg calls fill %1 with de, %2 with grade, %3 with count and %4 with
            // errors; %5 takes the optional comment element placed before currentgrade. The grade
            // sits in the French translation with fromid German, which is the German → French
            // card.
            gradeXml = QStringLiteral("<grade fromid=\"%1\">%5<currentgrade>%2</currentgrade><count>%3</count>"
                                      "<errorcount>%4</errorcount></grade>")
                           .arg(de)
                           .arg(g->grade)
                           .arg(g->count)
                           .arg(g->errors)
                           .arg(chance(rng, 20) ? QStringLiteral("<kommentar><b>x</b></kommentar>") : QString());
        }
        grades.append(g);
        const QString frT = QStringLiteral("<translation id=\"%1\"><text>%2</text>%3</translation>")
                                .arg(fr, xmlText(rows[i][0]), gradeXml);
        const QString deT = QStringLiteral("<translation id=\"%1\"><text>%2</text></translation>").arg(de, xmlText(rows[i][1]));
        // The two translations appear in either order.
        text += QStringLiteral("<entry id=\"%1\">%2</entry>\n").arg(i).arg(chance(rng, 50) ? frT + deT : deT + frT);
    }
    text += QStringLiteral("</entries>\n");
    if (!lessonsFirst)
        text += lessons;
    text += QStringLiteral("</kvtml>\n");
    return text.toUtf8();
}

// Damage of the kinds a broken disk, a cut download or a careless editor leaves.
QByteArray damaged(Rng &rng, QByteArray bytes)
{
    static const QList<QByteArray> tokens{"\"", ";", "\t", "\n", "\r", QByteArray(1, '\0'), "\xFF", "\xC3", "\x81",
                                          "\xED\xA0\x80", "<", ">", "&", "&#0;", "&x;", "<entry>", "</entries>",
                                          "<grade fromid=\"1\"><count>", "<!ENTITY x 'y'>", "]]>", "\xFE\xFF", "\xD8"};
    // One to four changes are made.
    const int n = 1 + below(rng, 4);
    // The loop stops once bytes is empty, since below would then take a modulo by zero.
    for (int i = 0; i < n && !bytes.isEmpty(); ++i) {
        const int at = below(rng, int(bytes.size()));
        // The changes are: a random byte, an inserted token, up to 16 bytes removed, up to 64
        // bytes of the file copied elsewhere, truncation, or one flipped bit.
        switch (below(rng, 6)) {
        case 0:
            bytes[at] = char(below(rng, 256));
            break;
        case 1:
            bytes.insert(at, tokens[below(rng, int(tokens.size()))]);
            break;
        case 2:
            bytes.remove(at, 1 + below(rng, 16));
            break;
        case 3:
            bytes.insert(at, bytes.mid(below(rng, int(bytes.size())), 1 + below(rng, 64)));
            break;
        case 4:
            // Truncating at position 0 empties the file, which ends the loop.
            bytes.truncate(at);
            break;
        default:
            bytes[at] = char(bytes[at] ^ (1 << below(rng, 8)));
            break;
        }
    }
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void tst_ImportFuzz::initTestCase()
{
    bool ok = false;
    // ok turns false for an unset or non-numeric variable, and the seed then comes from the system
    // generator.
    const quint64 given = qEnvironmentVariable("SPRACHWABE_FUZZ_SEED").toULongLong(&ok);
    m_seed = ok ? given : QRandomGenerator::system()->generate64();
    const int runs = qEnvironmentVariableIntValue("SPRACHWABE_FUZZ_RUNS", &ok);
    if (ok && runs > 0)
        m_runs = runs;
    // The seed is printed every time, so any failing run can be replayed.
    qInfo("Import fuzzing with SPRACHWABE_FUZZ_SEED=%llu, %d files per format", m_seed, m_runs);
}

void tst_ImportFuzz::delimited() { runFormat(false); }
void tst_ImportFuzz::kvtml() { runFormat(true); }

void tst_ImportFuzz::runFormat(bool kvtml)
{
    // One Fixture serves every run of the format, so the lists pile up in one database; the name
    // Liste<run> keeps them apart.
    Fixture fx;
    const QString program = QStringLiteral(PROGRAM);
    const QString list = fx.folder() + (kvtml ? QStringLiteral("/liste.kvtml") : QStringLiteral("/liste.csv"));
    for (int run = 0; run < m_runs; ++run) {
        // Each file's generator depends only on the seed, the run and the format, so one file can
        // be rebuilt without replaying the earlier ones.
        Rng rng(m_seed ^ (quint64(run) * 0x9E3779B97F4A7C15ull) ^ (kvtml ? 0x4B56544D4Cull : 0));
        // A list the test knows the words of, kept whole every other time.
        const bool latin = !kvtml && chance(rng, 30);
        Rows rows;
        // One to twelve rows, each with two hard words.
        const int n = 1 + below(rng, 12);
        for (int i = 0; i < n; ++i)
            rows.append({hardWord(rng, latin), hardWord(rng, latin)});
        QVector<std::optional<KvtmlGrade>> grades;
        QByteArray bytes = kvtml ? kvtmlFile(rng, rows, grades) : delimitedFile(rng, rows);
        // Half the files stay whole; only those have known words to compare.
        const bool whole = chance(rng, 50);
        if (!whole)
            bytes = damaged(rng, bytes);
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();

        // Names the seed, format, run and the temporary path for a copy. The guard below cuts the
        // path back out after "kept as ".
        const QString where = QStringLiteral("SPRACHWABE_FUZZ_SEED=%1, %2 file %3, kept as %4")
                                  .arg(m_seed)
                                  .arg(kvtml ? QStringLiteral("KVTML") : QStringLiteral("delimited"))
                                  .arg(run)
                                  .arg(QDir::temp().filePath(QStringLiteral("sprachwabe-fuzz-%1-%2%3")
                                                                  .arg(m_seed)
                                                                  .arg(run)
                                                                  .arg(kvtml ? QStringLiteral(".kvtml")
                                                                             : QStringLiteral(".csv"))));
        // QVERIFY returns from runFormat, so the guard runs on that return and keeps the failing
        // file. The old copy is removed first because QFile::copy does not overwrite.
        const auto keep = qScopeGuard([&] {
            if (QTest::currentTestFailed()) {
                QFile::remove(where.section(QStringLiteral("kept as "), 1));
                QFile::copy(list, where.section(QStringLiteral("kept as "), 1));
            }
        });
        // The database bytes before the import, for comparison when the file is refused.
        const QByteArray before = fileBytes(fx.dbPath());
        const QString name = QStringLiteral("Liste%1").arg(run);
        const ProgramRun r = runProgram(fx, program, {QStringLiteral("--importieren"), list, QStringLiteral("--name"), name});
        // Only 0 (taken) and 1 (refused) are accepted as exit codes.
        QVERIFY2(r.code == 0 || r.code == 1, qPrintable(QStringLiteral("%1: exit %2 %3").arg(where).arg(r.code).arg(r.err)));
        // No -journal or -wal file may be left beside the database after the program ends.
        for (const char *leftover : {"-journal", "-wal"})
            QVERIFY2(!QFile::exists(fx.dbPath() + QLatin1String(leftover)), qPrintable(where));
        if (r.code != 0) {
            QVERIFY2(fileBytes(fx.dbPath()) == before, qPrintable(where + QStringLiteral(": db1.mdb changed")));
            QVERIFY2(!r.err.isEmpty(), qPrintable(where));
            // A whole list with nothing wrong in it is taken.
            const bool allAcceptable =
                std::all_of(rows.begin(), rows.end(), [](const QStringList &row) { return acceptable(stored(row)); });
            QVERIFY2(!whole || !allAcceptable, qPrintable(where + QStringLiteral(": refused: ") + r.err));
            continue;
        }
        QList<QStringList> got = fx.rows(name);
        for (QStringList &row : got)
            for (QString &v : row)
                if (v == QLatin1String("<null>"))
                    v.clear(); // an empty field is stored as nothing
        // The new list must be registered under TabName as well as stored.
        QVERIFY2(fx.registry(QStringLiteral("TabName")).contains(name), qPrintable(where));
        QVERIFY2(!got.isEmpty(), qPrintable(where));
        // Every stored value, even from a damaged file, must be at most 100 characters, already
        // trimmed, and free of control characters.
        for (const QStringList &row : got)
            for (const QString &v : row)
                QVERIFY2(v.size() <= 100 && v.trimmed() == v && wordlists::controlCharacterIn(v) < 0,
                         qPrintable(where + QStringLiteral(": stored „%1“").arg(v)));
        // A damaged file's words are not known, so its checks end here.
        if (!whole)
            continue;
        // A whole list: exactly its words, in its order, and the grades it carried.
        QList<QStringList> expected;
        // The whole file was taken, so each of its rows must be acceptable, and the stored rows
        // must equal the trimmed rows in file order.
        for (const QStringList &row : rows) {
            QVERIFY2(acceptable(stored(row)), qPrintable(where + QStringLiteral(": a faulty row was taken")));
            expected.append(stored(row));
        }
        QVERIFY2(got == expected, qPrintable(where + QStringLiteral(": the words differ")));
        if (!kvtml)
            continue;
        // Only grades above 0 make a card, and grades above 6 land in box 6: currentgrade 8 gives
        // box 6, while 0 gives no card. Cards are keyed by keyOf of the expected row.
        QHash<QString, int> boxes;
        for (int i = 0; i < rows.size(); ++i)
            if (grades[i] && grades[i]->grade > 0)
                boxes.insert(lernkartei::keyOf(expected[i]), qMin(grades[i]->grade, 6));
        lernkartei::Store store(fx.dbPath());
        // The stored German → French cards must match those boxes exactly, with no card for rows
        // without a grade.
        const auto cards = store.cards(name, Direction::GermanToFrench);
        QHash<QString, int> got_boxes;
        for (const lernkartei::Card &c : cards)
            got_boxes.insert(c.key, c.box);
        QVERIFY2(got_boxes == boxes, qPrintable(where + QStringLiteral(": the grades differ")));
    }
}

SPRACHWABE_TEST_MAIN(tst_ImportFuzz)
#include "tst_importfuzz.moc"
