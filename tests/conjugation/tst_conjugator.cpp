#include "support/fixture.h"

#include "conjugation/conjugator.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <verbiste/FrenchVerbDictionary.h>

// The conjugator as the help uses it: forms per tense, reflexive verbs, variants,
// unknown verbs, the check of a group, and a conjugator that is not installed.
class tst_Conjugator : public QObject {
    Q_OBJECT
private slots:
    void init() { Conjugator::instance().setDataFolder(Conjugator::defaultDataFolder()); }
    void forms_data();
    void forms();
    void display_data();
    void display();
    void elisionAgreesWithTheConjugator();
    void check_data();
    void check();
    void missingOrDamagedData();
    void refusedOffTheUserInterfaceThread();
};

Q_DECLARE_METATYPE(VerbTense)

void tst_Conjugator::forms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<VerbTense>("tense");
    QTest::addColumn<QString>("infinitive");
    // Six persons separated by ";", variants by "|"; empty: the verb has no such form.
    // No row at all: the verb is unknown.
    QTest::addColumn<QString>("forms");

    using T = VerbTense;
    const QList<std::tuple<const char *, VerbTense, const char *, const char *>> rows = {
        {"aimer", T::Present, "aimer", "aime;aimes;aime;aimons;aimez;aiment"},
        {"Aimer ", T::Present, "aimer", "aime;aimes;aime;aimons;aimez;aiment"},
        {"  AIMER", T::Imparfait, "aimer", "aimais;aimais;aimait;aimions;aimiez;aimaient"},
        {"habiter", T::FuturSimple, "habiter", "habiterai;habiteras;habitera;habiterons;habiterez;habiteront"},
        {"hacher", T::PasseSimple, "hacher", "hachai;hachas;hacha;hachâmes;hachâtes;hachèrent"},
        {"payer", T::Present, "payer", "paie|paye;paies|payes;paie|paye;payons;payez;paient|payent"},
        {"payer", T::ConditionnelPresent, "payer",
         "paierais|payerais;paierais|payerais;paierait|payerait;paierions|payerions;paieriez|payeriez;"
         "paieraient|payeraient"},
        {"falloir", T::Present, "falloir", ";;faut;;;"},
        {"falloir", T::SubjonctifPresent, "falloir", ";;faille;;;"},
        {"être", T::Present, "être", "suis;es;est;sommes;êtes;sont"},
        {"être", T::SubjonctifPresent, "être", "sois;sois;soit;soyons;soyez;soient"},
        {"aller", T::Present, "aller", "vais;vas;va;allons;allez;vont"},
        {"aller", T::FuturSimple, "aller", "irai;iras;ira;irons;irez;iront"},
        {"appeler", T::Present, "appeler", "appelle;appelles;appelle;appelons;appelez;appellent"},
        {"se laver", T::Present, "se laver", "me lave;te laves;se lave;nous lavons;vous lavez;se lavent"},
        {"s'appeler", T::Present, "s'appeler",
         "m'appelle;t'appelles;s'appelle;nous appelons;vous appelez;s'appellent"},
        {"S’appeler", T::Imparfait, "s'appeler",
         "m'appelais;t'appelais;s'appelait;nous appelions;vous appeliez;s'appelaient"},
        {"se  appeler", T::Present, "s'appeler",
         "m'appelle;t'appelles;s'appelle;nous appelons;vous appelez;s'appellent"},
        {"se hâter", T::Present, "se hâter", "me hâte;te hâtes;se hâte;nous hâtons;vous hâtez;se hâtent"},
        {"s'asseoir", T::Present, "s'asseoir",
         "m'assieds|m'assois;t'assieds|t'assois;s'assied|s'assoit;nous asseyons|nous assoyons;"
         "vous asseyez|vous assoyez;s'asseyent|s'assoient"},
        {"etre", T::Present, "etre", nullptr},
        {"xyzer", T::Present, "xyzer", nullptr},
        {"se xyzer", T::Present, "se xyzer", nullptr},
        {"   ", T::Present, "", nullptr},
    };
    for (const auto &[typed, tense, infinitive, forms] : rows)
        QTest::addRow("%s %s", typed, qPrintable(Conjugator::tenseName(tense)))
            << QString::fromUtf8(typed) << tense << QString::fromUtf8(infinitive)
            << (forms ? QString::fromUtf8(forms) : QString());
}

void tst_Conjugator::forms()
{
    QFETCH(QString, typed);
    QFETCH(VerbTense, tense);
    QFETCH(QString, infinitive);
    QFETCH(QString, forms);

    const VerbForms got = Conjugator::instance().conjugate(typed, tense);
    QCOMPARE(got.infinitive, infinitive);
    QCOMPARE(got.known, !forms.isNull());
    const QStringList persons = forms.isNull() ? QStringList(PersonCount, QString()) : forms.split(u';');
    QCOMPARE(persons.size(), PersonCount);
    for (int p = 0; p < PersonCount; ++p)
        QCOMPARE(got.persons[size_t(p)].join(u'|'), persons.at(p));
}

void tst_Conjugator::display_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<VerbTense>("tense");
    QTest::addColumn<int>("person");
    QTest::addColumn<QString>("shown");

    using T = VerbTense;
    const QList<std::tuple<const char *, VerbTense, int, const char *>> rows = {
        {"aimer", T::Present, 0, "j'aime"},
        {"aimer", T::Present, 2, "il/elle aime"},
        {"aimer", T::Present, 5, "ils/elles aiment"},
        {"habiter", T::Present, 0, "j'habite"},
        {"hacher", T::Present, 0, "je hache"},
        {"aimer", T::SubjonctifPresent, 0, "que j'aime"},
        {"aimer", T::SubjonctifPresent, 2, "qu'il/elle aime"},
        {"aimer", T::SubjonctifPresent, 3, "que nous aimions"},
        {"payer", T::Present, 0, "je paie / paye"},
        {"falloir", T::Present, 2, "il faut"},
        {"falloir", T::SubjonctifPresent, 2, "qu'il faille"},
        {"falloir", T::Present, 0, "je –"},
        {"s'appeler", T::Present, 0, "je m'appelle"},
        {"s'appeler", T::Present, 3, "nous nous appelons"},
        {"se hâter", T::Present, 0, "je me hâte"},
        {"se laver", T::SubjonctifPresent, 5, "qu'ils/elles se lavent"},
    };
    for (const auto &[typed, tense, person, shown] : rows)
        QTest::addRow("%s %s %d", typed, qPrintable(Conjugator::tenseName(tense)), person)
            << QString::fromUtf8(typed) << tense << person << QString::fromUtf8(shown);
}

void tst_Conjugator::display()
{
    QFETCH(QString, typed);
    QFETCH(VerbTense, tense);
    QFETCH(int, person);
    QFETCH(QString, shown);
    const VerbForms forms = Conjugator::instance().conjugate(typed, tense);
    QVERIFY(forms.known);
    QCOMPARE(Conjugator::display(forms, person, tense), shown);
}

// Our own elision before the verb (j'aime, je hache, que j'y…) must agree with the
// conjugator's for every verb it knows, in every tense.
void tst_Conjugator::elisionAgreesWithTheConjugator()
{
    using verbiste::FrenchVerbDictionary;
    const QString folder = Conjugator::defaultDataFolder();
    FrenchVerbDictionary dictionary((folder + QStringLiteral("/conjugation-fr.xml")).toStdString(),
                                    (folder + QStringLiteral("/verbs-fr.xml")).toStdString(), false,
                                    FrenchVerbDictionary::FRENCH);
    const struct {
        VerbTense ours;
        Mode mode;
        Tense tense;
    } tenses[] = {{VerbTense::Present, INDICATIVE_MODE, PRESENT_TENSE},
                  {VerbTense::Imparfait, INDICATIVE_MODE, IMPERFECT_TENSE},
                  {VerbTense::FuturSimple, INDICATIVE_MODE, FUTURE_TENSE},
                  {VerbTense::PasseSimple, INDICATIVE_MODE, PAST_TENSE},
                  {VerbTense::ConditionnelPresent, CONDITIONAL_MODE, PRESENT_TENSE},
                  {VerbTense::SubjonctifPresent, SUBJUNCTIVE_MODE, PRESENT_TENSE}};
    int compared = 0;
    for (auto verb = dictionary.beginKnownVerbs(); verb != dictionary.endKnownVerbs(); ++verb) {
        const bool aspirate = dictionary.isVerbStartingWithAspirateH(verb->first);
        const std::string &templ = *verb->second.begin();
        for (const auto &t : tenses) {
            std::vector<std::vector<std::string>> theirs;
            dictionary.generateTense(FrenchVerbDictionary::getRadical(verb->first, templ),
                                     *dictionary.getTemplate(templ), t.mode, t.tense, theirs, true, aspirate, false);
            const VerbForms ours = Conjugator::instance().conjugate(QString::fromStdString(verb->first), t.ours);
            QVERIFY2(ours.known, verb->first.c_str());
            if (theirs.empty() || theirs[0].empty())
                continue;
            QCOMPARE(Conjugator::withSubject(0, ours.persons[0].first(), t.ours, aspirate),
                     QString::fromStdString(theirs[0][0]));
            ++compared;
        }
    }
    QVERIFY(compared > 6 * 6000);
}

void tst_Conjugator::check_data()
{
    QTest::addColumn<QString>("group"); // infinitive;je;tu;il;nous;vous;ils
    QTest::addColumn<VerbTense>("tense");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("differences");

    using O = GroupCheck::Outcome;
    using T = VerbTense;
    const QList<std::tuple<const char *, VerbTense, O, QStringList>> rows = {
        {"aimer;aime;aimes;aime;aimons;aimez;aiment", T::Present, O::Right, {}},
        {"être;je suis;tu es;il est;nous sommes;vous êtes;ils sont", T::Present, O::Right, {}},
        {"avoir;j'ai;tu as;elle a;nous avons;vous avez;elles ont", T::Present, O::Right, {}},
        {"aimer;que j'aime;que tu aimes;qu'il aime;que nous aimions;que vous aimiez;qu'ils aiment",
         T::SubjonctifPresent, O::Right, {}},
        {"appeler;appele;appelles;appelle;appelons;appelez;appellent", T::Present, O::Differences,
         {QStringLiteral("Je: „appele“ – üblich ist „appelle“")}},
        {"appeler;j'appele;tu appelles;il appelle;nous appelons;vous appelez;ils appellent", T::Present,
         O::Differences, {QStringLiteral("Je: „j'appele“ – üblich ist „j'appelle“")}},
        {"aimer;je aime;aimes;aime;aimons;aimez;aiment", T::Present, O::Differences,
         {QStringLiteral("Je: „je aime“ – üblich ist „j'aime“")}},
        {"payer;paye;paies;paye;payons;payez;payent", T::Present, O::Right, {}},
        {"s'asseoir;m'assois;t'assieds;s'assoit;nous asseyons;vous assoyez;s'assoient", T::Present, O::Right, {}},
        {"s’appeler;m’appelle;t'appelles;s'appelle;nous appelons;vous appelez;s'appellent", T::Present, O::Right,
         {}},
        {"payer;paye;paies;paye;payons;payez;payons", T::Present, O::Differences,
         {QStringLiteral("Ils/Elles: „payons“ – üblich ist „paient“ oder „payent“")}},
        {"Aimer ;aime;;aime;aimons;aimez;aiment", T::Present, O::Differences,
         {QStringLiteral("Infinitiv: „Aimer “ – üblich ist „aimer“"),
          QStringLiteral("Tu: leer – üblich ist „aimes“")}},
        {"falloir;faut;;faut;;;", T::Present, O::Differences,
         {QStringLiteral("Je: „faut“ – hier ist keine Form üblich")}},
        {"aimer;aime;aimes;aime;aimons;aimez;aiment", T::Imparfait, O::Differences,
         {QStringLiteral("Je: „aime“ – üblich ist „aimais“"), QStringLiteral("Tu: „aimes“ – üblich ist „aimais“"),
          QStringLiteral("Il/Elle: „aime“ – üblich ist „aimait“"),
          QStringLiteral("Nous: „aimons“ – üblich ist „aimions“"),
          QStringLiteral("Vous: „aimez“ – üblich ist „aimiez“"),
          QStringLiteral("Ils/Elles: „aiment“ – üblich ist „aimaient“")}},
        {"xyzer;xyze;xyzes;xyze;xyzons;xyzez;xyzent", T::Present, O::Unknown, {}},
        {";aime;aimes;aime;aimons;aimez;aiment", T::Present, O::NoInfinitive, {}},
    };
    for (const auto &[group, tense, outcome, differences] : rows)
        QTest::addRow("%s %s", group, qPrintable(Conjugator::tenseName(tense)))
            << QString::fromUtf8(group) << tense << int(outcome) << differences;
}

void tst_Conjugator::check()
{
    QFETCH(QString, group);
    QFETCH(VerbTense, tense);
    QFETCH(int, outcome);
    QFETCH(QStringList, differences);

    const QStringList fields = group.split(u';');
    QCOMPARE(fields.size(), 1 + PersonCount);
    ConjugationGroup g;
    g.infinitive = fields.at(0);
    for (int p = 0; p < PersonCount; ++p)
        g.forms[size_t(p)] = fields.at(p + 1);
    const GroupCheck result = Conjugator::instance().check(g, tense);
    QCOMPARE(result.differences, differences);
    QCOMPARE(int(result.outcome), outcome);
}

// Without its lists the conjugator is missing, not broken: every verb is unknown
// and nothing crashes. Damaged lists count the same.
void tst_Conjugator::missingOrDamagedData()
{
    Conjugator &c = Conjugator::instance();
    QTemporaryDir empty;
    c.setDataFolder(empty.path() + QStringLiteral("/nichts"));
    QCOMPARE(c.status(), Conjugator::Status::NotLoaded);
    QVERIFY(!c.conjugate(QStringLiteral("aimer"), VerbTense::Present).known);
    QCOMPARE(c.status(), Conjugator::Status::Missing);
    QCOMPARE(int(c.check({QStringLiteral("aimer"), {}}, VerbTense::Present).outcome),
             int(GroupCheck::Outcome::Unknown));

    QFile::copy(Conjugator::defaultDataFolder() + QStringLiteral("/verbs-fr.xml"),
                empty.path() + QStringLiteral("/verbs-fr.xml"));
    QFile damaged(empty.path() + QStringLiteral("/conjugation-fr.xml"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<?xml version=\"1.0\"?>\n<conjugation-fr><template name=\"aim:er\">");
    damaged.close();
    c.setDataFolder(empty.path());
    QVERIFY(!c.load());
    QCOMPARE(c.status(), Conjugator::Status::Missing);

    c.setDataFolder(Conjugator::defaultDataFolder());
    QVERIFY(c.conjugate(QStringLiteral("aimer"), VerbTense::Present).known);
    QCOMPARE(c.status(), Conjugator::Status::Ready);
}

// The dictionary underneath is not safe from two threads: another thread gets nothing.
void tst_Conjugator::refusedOffTheUserInterfaceThread()
{
    QVERIFY(Conjugator::instance().load());
    VerbForms fromWorker;
    QThread *worker = QThread::create(
        [&] { fromWorker = Conjugator::instance().conjugate(QStringLiteral("aimer"), VerbTense::Present); });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QVERIFY(!fromWorker.known);
    QVERIFY(Conjugator::instance().conjugate(QStringLiteral("aimer"), VerbTense::Present).known);
}

SPRACHWABE_TEST_MAIN(tst_Conjugator)
#include "tst_conjugator.moc"
