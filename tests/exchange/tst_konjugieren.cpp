/*
 * Runs the real program with --konjugieren as a child process, with no display and no database,
 * and holds its output against a tab-separated table of forms kept in the source tree. reference()
 * reads that table once into a cached Reference and every test reads from it.
 * tableCoversWhatIsAsked checks the table itself. everyTenseAgainstTheGrammar compares the full
 * output for each verb in the table, and oneTenseByItsName compares the output for single
 * --zeitform spellings. refusals checks exit codes and standard error for bad calls. Each run
 * starts from its own Fixture(false).
 */
#include "support/fixture.h"
#include "support/programrun.h"

#include <QFile>
#include <QMap>
#include <QTest>

// "sprachwabe --konjugieren" run for real, without a display and without any
// database, held against a table of forms written from a grammar for schools.
namespace {
// verb → tense → the six lines, in the order the table gives them.
struct Reference {
    // Verbs and tenses keep the order of their first appearance in the table; the tense order is
    // the order the program's blocks are expected in.
    QStringList verbs;
    QStringList tenses;
    QMap<QString, QMap<QString, QStringList>> lines;
};

const Reference &reference()
{
    // A function-local static is built once, on first call, by the immediately invoked lambda; any
    // qFatal inside it aborts the whole test run, not just one test.
    static const Reference table = [] {
        Reference r;
        // SOURCE_DIR is a string macro joined to the literal at compile time, so the path is
        // absolute to the source tree.
        QFile file(QStringLiteral(SOURCE_DIR "/tests/conjugation/reference-forms.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the table of reference forms cannot be read");
        // A final newline leaves an empty last piece after the split; it is skipped like blank
        // lines and lines starting with '#'.
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Four fields: verb, tense, person number, form.
            const QStringList f = line.split(u'\t');
            if (f.size() != 4)
                qFatal("a line of the reference table has not four fields: %s", qPrintable(line));
            if (!r.verbs.contains(f[0]))
                r.verbs << f[0];
            if (!r.tenses.contains(f[1]))
                r.tenses << f[1];
            // operator[] creates the nested map and list on first use, so a new verb or tense
            // starts with an empty list.
            QStringList &six = r.lines[f[0]][f[1]];
            // The person number must be one past the forms already stored, so persons arrive 1 to
            // 6 in order; with two forms stored, only 3 passes. A non-number gives 0 from toInt
            // and always fails, since size()+1 is at least 1.
            if (f[2].toInt() != six.size() + 1)
                qFatal("persons out of order in the reference table: %s", qPrintable(line));
            six << f[3];
        }
        return r;
    }();
    return table;
}

// Prepends --konjugieren to the given arguments and runs the PROGRAM binary against the fixture.
ProgramRun konjugieren(const Fixture &fx, const QStringList &args)
{
    return runProgram(fx, QStringLiteral(PROGRAM), QStringList{QStringLiteral("--konjugieren")} + args);
}
} // namespace

class tst_Konjugieren : public QObject {
    Q_OBJECT
private slots:
    void tableCoversWhatIsAsked();
    void everyTenseAgainstTheGrammar_data();
    void everyTenseAgainstTheGrammar();
    void oneTenseByItsName_data();
    void oneTenseByItsName();
    void refusals_data();
    void refusals();
};

// At least the thirty verbs, each in every tense the window offers, six persons each.
void tst_Konjugieren::tableCoversWhatIsAsked()
{
    const Reference &r = reference();
    QVERIFY(r.verbs.size() >= 30);
    for (const char *verb : {"être", "avoir", "aller", "venir", "faire", "prendre", "mettre", "voir", "pouvoir",
                             "vouloir", "devoir", "savoir", "naître", "mourir", "descendre", "monter", "se lever",
                             "s'asseoir", "se souvenir", "manger", "commencer", "appeler", "jeter", "acheter",
                             "préférer", "payer", "envoyer", "finir", "attendre", "ouvrir"})
        QVERIFY2(r.verbs.contains(QString::fromUtf8(verb)), verb);
    // Order matters here: the output is checked block by block in this same order.
    QCOMPARE(r.tenses, QStringList({"présent", "imparfait", "passé composé", "plus-que-parfait", "futur simple",
                                    "futur composé", "conditionnel présent", "subjonctif présent", "passé simple"}));
    for (const QString &verb : r.verbs) {
        // Every key comes from the tense list, so an equal count means the verb has every tense.
        QCOMPARE(r.lines[verb].keys().size(), r.tenses.size());
        // Together with the order check while reading, six entries means persons 1 to 6 exactly.
        for (const QStringList &six : r.lines[verb])
            QCOMPARE(six.size(), 6);
    }
}

void tst_Konjugieren::everyTenseAgainstTheGrammar_data()
{
    QTest::addColumn<QString>("verb");
    // One data row per verb, named by the verb itself.
    for (const QString &verb : reference().verbs)
        QTest::newRow(qPrintable(verb)) << verb;
}

// Without --zeitform: every tense, headed by its name, the blocks apart by an empty line.
void tst_Konjugieren::everyTenseAgainstTheGrammar()
{
    QFETCH(QString, verb);
    const Reference &r = reference();
    Fixture fx(false);
    const ProgramRun run = konjugieren(fx, {verb});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);

    QStringList wrong;
    // trimmed() drops the final newline so the last block splits cleanly; blocks are separated by
    // one empty line.
    const QStringList blocks = run.out.trimmed().split(QStringLiteral("\n\n"));
    QCOMPARE(blocks.size(), r.tenses.size());
    for (int t = 0; t < blocks.size(); ++t) {
        // Each block is its tense name followed by one line per person.
        const QStringList got = blocks.at(t).split(u'\n');
        const QString &tense = r.tenses.at(t);
        QCOMPARE(got.first(), tense);
        const QStringList &expected = r.lines[verb][tense];
        QCOMPARE(got.size(), 1 + expected.size());
        // Mismatches are gathered rather than failed at once, so one run reports every wrong form
        // as verb, tense, person, what came and what was expected.
        for (int p = 0; p < expected.size(); ++p)
            if (got.at(p + 1) != expected.at(p))
                wrong << QStringLiteral("%1, %2, %3: „%4“ statt „%5“").arg(verb, tense).arg(p + 1).arg(got.at(p + 1), expected.at(p));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// --zeitform as the window writes the names, in plain letters, or shortened while
// the name stays unique: only the six lines.
void tst_Konjugieren::oneTenseByItsName_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tense"); // the table's

    // The name column is what is passed to --zeitform, e.g. without accents, with hyphens or
    // underscores, in upper case, or cut short as in "conditionnel"; the tense column is the
    // table's key for the expected lines.
    const QList<std::tuple<const char *, const char *, const char *>> rows = {
        {"aller", "passé composé", "passé composé"},
        {"aller", "passe-compose", "passé composé"},
        {"aller", "PASSE_COMPOSE", "passé composé"},
        {"se lever", "plus-que-parfait", "plus-que-parfait"},
        {"se lever", "plus que parfait", "plus-que-parfait"},
        {"se lever", "futur composé", "futur composé"},
        {"manger", "futur-compose", "futur composé"},
        {"payer", "futur simple", "futur simple"},
        {"payer", "conditionnel", "conditionnel présent"},
        {"être", "subjonctif", "subjonctif présent"},
        {"être", "present", "présent"},
        {"s'asseoir", "Passé simple", "passé simple"},
        {"naître", "imparfait", "imparfait"},
    };
    for (const auto &[verb, name, tense] : rows)
        QTest::addRow("%s %s", verb, name) << QString::fromUtf8(verb) << QString::fromUtf8(name) << QString::fromUtf8(tense);
}

void tst_Konjugieren::oneTenseByItsName()
{
    QFETCH(QString, verb);
    QFETCH(QString, name);
    QFETCH(QString, tense);
    Fixture fx(false);
    // A reflexive verb as two words, as a shell passes it unquoted.
    const ProgramRun run = konjugieren(fx, verb.split(u' ') + QStringList{QStringLiteral("--zeitform"), name});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    // With --zeitform there is no heading: exactly the six forms, each ending in a newline.
    QCOMPARE(run.out, reference().lines[verb][tense].join(u'\n') + u'\n');
}

void tst_Konjugieren::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown verb") << QStringList{"xyzer"} << 1 << QStringLiteral("Das Verb „xyzer“ kenne ich nicht.");
    // Leaving out the accent is accepted for tense names but not for verbs.
    QTest::newRow("no accent, no verb") << QStringList{"etre", "--zeitform", "présent"} << 1
                                        << QStringLiteral("Das Verb „etre“ kenne ich nicht.");
    QTest::newRow("no verb") << QStringList{} << 2 << QStringLiteral("--konjugieren braucht ein französisches Verb");
    QTest::newRow("only a tense") << QStringList{"--zeitform", "présent"} << 2
                                  << QStringLiteral("--konjugieren braucht ein französisches Verb");
    QTest::newRow("unknown tense") << QStringList{"aller", "--zeitform", "passé antérieur"} << 2
                                   << QStringLiteral("Die Zeitform „passé antérieur“ kenne ich nicht. Es gibt: présent, "
                                                     "imparfait, passé composé, plus-que-parfait, futur simple, futur "
                                                     "composé, conditionnel présent, subjonctif présent, passé simple.");
    // "futur" fits two tenses, so it is refused as a usage error like an unknown name.
    QTest::newRow("ambiguous tense") << QStringList{"aller", "--zeitform", "futur"} << 2
                                     << QStringLiteral("Die Zeitform „futur“ kenne ich nicht.");
    QTest::newRow("tense missing") << QStringList{"aller", "--zeitform"} << 2
                                   << QStringLiteral("Nach --zeitform steht genau eine Zeitform");
    QTest::newRow("two tenses") << QStringList{"aller", "--zeitform", "présent", "--zeitform", "imparfait"} << 2
                                << QStringLiteral("Nach --zeitform steht genau eine Zeitform");
    QTest::newRow("another option") << QStringList{"aller", "--name", "x"} << 2
                                    << QStringLiteral("nur noch --zeitform ZEITFORM erlaubt");
}

// An unknown verb is a refusal (1), a wrong call a usage error (2); nothing on
// standard output either way.
void tst_Konjugieren::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    Fixture fx(false);
    const ProgramRun run = konjugieren(fx, args);
    QCOMPARE(run.code, code);
    // The message is only required to appear somewhere after the program's prefix, not to be the
    // whole of standard error.
    QVERIFY2(run.err.startsWith(QStringLiteral("sprachwabe: ")) && run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

// The macro supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
SPRACHWABE_TEST_MAIN(tst_Konjugieren)
#include "tst_konjugieren.moc"
