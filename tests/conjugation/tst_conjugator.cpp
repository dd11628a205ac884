/*
 * Tests the `Conjugator` singleton, which wraps the verbiste French dictionary. `conjugate` gives
 * each person's forms, with variants, for a typed verb. `display` and `withSubject` add the
 * subject pronoun. `check` and `checkEveryTense` judge a pupil's group of infinitive plus six
 * forms and report the differences as German sentences. The data folder is shared singleton state:
 * `init` resets it before every test function, because `missingOrDamagedData` points it at missing
 * and broken files. The data-driven tests build their rows from tuples of UTF-8 C strings and turn
 * them into columns in one loop per table.
 */
#include "support/fixture.h"

#include "conjugation/conjugator.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <verbiste/FrenchVerbDictionary.h>

// The conjugator as the help uses it: forms per tense, the compound tenses and their
// agreement, reflexive verbs, variants, unknown verbs, the check of a group against one
// tense and against all, and a conjugator that is not installed.
class tst_Conjugator : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so a folder left changed by one test never leaks into the
    // next.
    void init() { Conjugator::instance().setDataFolder(Conjugator::defaultDataFolder()); }
    void forms_data();
    void forms();
    void display_data();
    void display();
    void elisionAgreesWithTheConjugator();
    void auxiliary_data();
    void auxiliary();
    void check_data();
    void check();
    void checkEveryTense_data();
    void checkEveryTense();
    void missingOrDamagedData();
    void refusedOffTheUserInterfaceThread();
};

// Needed so `VerbTense` can be a test column and be read back with QFETCH.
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
    // Columns: what is typed, the tense, the infinitive expected after normalising, and the forms
    // or nullptr for an unknown verb. Case and outer blanks are dropped ("  AIMER" gives "aimer");
    // a curly apostrophe and "se " before a vowel become "s'" ("se  appeler" gives "s'appeler");
    // blanks alone give an empty infinitive.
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
        // Literary "je puis" is right, but not shown as the form to learn.
        {"pouvoir", T::Present, "pouvoir", "peux;peux;peut;pouvons;pouvez;peuvent"},
        // The compound tenses: avoir, or être with the participle's agreement mark.
        {"manger", T::PasseCompose, "manger", "ai mangé;as mangé;a mangé;avons mangé;avez mangé;ont mangé"},
        {"hacher", T::PlusQueParfait, "hacher", "avais haché;avais haché;avait haché;avions haché;aviez haché;avaient haché"},
        {"aller", T::PasseCompose, "aller",
         "suis allé(e);es allé(e);est allé(e);sommes allé(e)s;êtes allé(e)(s);sont allé(e)s"},
        {"devenir", T::PasseCompose, "devenir",
         "suis devenu(e);es devenu(e);est devenu(e);sommes devenu(e)s;êtes devenu(e)(s);sont devenu(e)s"},
        {"rentrer", T::PlusQueParfait, "rentrer",
         "étais rentré(e);étais rentré(e);était rentré(e);étions rentré(e)s;étiez rentré(e)(s);étaient rentré(e)s"},
        {"se lever", T::PlusQueParfait, "se lever",
         "m'étais levé(e);t'étais levé(e);s'était levé(e);nous étions levé(e)s;vous étiez levé(e)(s);"
         "s'étaient levé(e)s"},
        {"se hâter", T::PasseCompose, "se hâter",
         "me suis hâté(e);t'es hâté(e);s'est hâté(e);nous sommes hâté(e)s;vous êtes hâté(e)(s);se sont hâté(e)s"},
        {"s'asseoir", T::PasseCompose, "s'asseoir",
         "me suis assis(e);t'es assis(e);s'est assis(e);nous sommes assis(es);vous êtes assis(e)(s);se sont assis(es)"},
        {"s'asseoir", T::FuturCompose, "s'asseoir",
         "vais m'asseoir;vas t'asseoir;va s'asseoir;allons nous asseoir;allez vous asseoir;vont s'asseoir"},
        {"se hâter", T::FuturCompose, "se hâter",
         "vais me hâter;vas te hâter;va se hâter;allons nous hâter;allez vous hâter;vont se hâter"},
        {"falloir", T::PasseCompose, "falloir", ";;a fallu;;;"},
        {"falloir", T::FuturCompose, "falloir", ";;va falloir;;;"},
        {"xyzer", T::PasseCompose, "xyzer", nullptr},
        {"etre", T::Present, "etre", nullptr},
        {"xyzer", T::Present, "xyzer", nullptr},
        {"se xyzer", T::Present, "se xyzer", nullptr},
        {"   ", T::Present, "", nullptr},
    };
    // A nullptr becomes a null QString, which `forms()` tells apart from an empty string with
    // `isNull` to mean "unknown verb".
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
    // An unknown verb expects six empty persons. Splitting ";;faut;;;" on ';' also gives six
    // entries, with only index 2 filled.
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
    // Columns: typed verb, tense, person index 0 (je) to 5 (ils), and the full text `display` must
    // produce; "–" stands for a person with no form.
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
        {"pouvoir", T::Present, 0, "je peux"},
        {"manger", T::PasseCompose, 0, "j'ai mangé"},
        {"manger", T::PasseCompose, 2, "il/elle a mangé"},
        {"aller", T::PasseCompose, 0, "je suis allé(e)"},
        {"aller", T::PasseCompose, 2, "il est allé / elle est allée"},
        {"aller", T::PasseCompose, 4, "vous êtes allé(e)(s)"},
        {"aller", T::PasseCompose, 5, "ils sont allés / elles sont allées"},
        {"s'asseoir", T::PasseCompose, 3, "nous nous sommes assis(es)"},
        {"s'asseoir", T::PasseCompose, 5, "ils se sont assis / elles se sont assises"},
        {"se lever", T::PlusQueParfait, 0, "je m'étais levé(e)"},
        {"se lever", T::PlusQueParfait, 2, "il s'était levé / elle s'était levée"},
        {"se lever", T::FuturCompose, 0, "je vais me lever"},
        {"falloir", T::PasseCompose, 2, "il a fallu"},
        {"falloir", T::FuturCompose, 0, "je –"},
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
    // Opens the dictionary directly from the same two XML files the conjugator uses, so both sides
    // conjugate from identical data.
    const QString folder = Conjugator::defaultDataFolder();
    FrenchVerbDictionary dictionary((folder + QStringLiteral("/conjugation-fr.xml")).toStdString(),
                                    (folder + QStringLiteral("/verbs-fr.xml")).toStdString(), false,
                                    FrenchVerbDictionary::FRENCH);
    // Maps each simple tense to its verbiste mode and tense; the compound tenses are not in this
    // table.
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
        // The aspirate-h flag goes to both sides, so "je hache" and "j'habite" are decided from
        // the same fact.
        const bool aspirate = dictionary.isVerbStartingWithAspirateH(verb->first);
        // The verb's first listed template is the one conjugated.
        const std::string &templ = *verb->second.begin();
        for (const auto &t : tenses) {
            std::vector<std::vector<std::string>> theirs;
            // The result goes into `theirs`; `theirs[0][0]` is taken as the first person's first
            // form, pronoun included.
            dictionary.generateTense(FrenchVerbDictionary::getRadical(verb->first, templ),
                                     *dictionary.getTemplate(templ), t.mode, t.tense, theirs, true, aspirate, false);
            const VerbForms ours = Conjugator::instance().conjugate(QString::fromStdString(verb->first), t.ours);
            QVERIFY2(ours.known, verb->first.c_str());
            // Tenses with no first-person form (as for falloir) are skipped and not counted.
            if (theirs.empty() || theirs[0].empty())
                continue;
            // Our pronoun plus elision applied to our first form must reproduce verbiste's text
            // exactly.
            QCOMPARE(Conjugator::withSubject(0, ours.persons[0].first(), t.ours, aspirate),
                     QString::fromStdString(theirs[0][0]));
            ++compared;
        }
    }
    // Demands more than 36000 comparisons, so a loop that ran over almost nothing, or skipped
    // almost everything, fails.
    QVERIFY(compared > 6 * 6000);
}

// Être for the verbs of motion and change and their compounds, and for every
// reflexive verb; avoir for the rest, also for look-alikes of those verbs.
void tst_Conjugator::auxiliary_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<bool>("etre");
    // Rows expected with être: verbs of motion and change, their compounds, and reflexives.
    for (const char *verb : {"aller", "venir", "arriver", "partir", "entrer", "sortir", "monter", "descendre", "naître",
                             "mourir", "rester", "tomber", "retourner", "passer", "revenir", "devenir", "rentrer",
                             "remonter", "redescendre", "repartir", "ressortir", "retomber", "parvenir", "survenir",
                             "intervenir", "se laver", "se souvenir", "s'asseoir"})
        QTest::newRow(verb) << QString::fromUtf8(verb) << true;
    // Rows expected with avoir, including look-alikes such as convenir and prévenir beside venir,
    // or répartir beside partir.
    for (const char *verb : {"avoir", "être", "manger", "prendre", "tenir", "convenir", "prévenir", "répartir",
                             "sentir", "courir"})
        QTest::newRow(verb) << QString::fromUtf8(verb) << false;
}

void tst_Conjugator::auxiliary()
{
    QFETCH(QString, verb);
    QFETCH(bool, etre);
    // In both compound tenses the first person must contain the auxiliary, e.g. "suis " or "avais
    // ". With être it must also end in "(e)"; for avoir `endsWith(QString())` always holds.
    for (const VerbTense tense : {VerbTense::PasseCompose, VerbTense::PlusQueParfait}) {
        const VerbForms forms = Conjugator::instance().conjugate(verb, tense);
        QVERIFY(forms.known);
        QCOMPARE(forms.agrees, etre);
        const QString first = forms.persons[0].first();
        const QString auxiliary = tense == VerbTense::PasseCompose ? (etre ? QStringLiteral("suis ") : QStringLiteral("ai "))
                                                                   : (etre ? QStringLiteral("étais ") : QStringLiteral("avais "));
        QVERIFY2(first.contains(auxiliary) && first.endsWith(etre ? QStringLiteral("(e)") : QString()), qPrintable(first));
    }
    // The futur composé never carries the agreement mark, whatever the verb.
    QVERIFY(!Conjugator::instance().conjugate(verb, VerbTense::FuturCompose).agrees);
}

void tst_Conjugator::check_data()
{
    QTest::addColumn<QString>("group"); // infinitive;je;tu;il;nous;vous;ils
    QTest::addColumn<VerbTense>("tense");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("differences");

    using O = GroupCheck::Outcome;
    using T = VerbTense;
    // Columns: the group as infinitive then six persons separated by ';', the tense, the outcome,
    // and the expected German lines in order, infinitive first, then je to ils.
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
        {"pouvoir;je puis;tu peux;il peut;nous pouvons;vous pouvez;ils peuvent", T::Present, O::Right, {}},
        // With être, each person takes the forms its mark stands for, and the
        // pronoun's gender where it says one.
        {"aller;je suis allé;tu es allée;elle est allée;nous sommes allés;vous êtes allée;ils sont allés",
         T::PasseCompose, O::Right, {}},
        {"aller;suis allé(e);es allé(e);est allé(e);sommes allé(e)s;êtes allé(e)(s);sont allé(e)s", T::PasseCompose,
         O::Right, {}},
        {"aller;je suis allé;tu es allée;il est allée;nous sommes allés;vous êtes allée;elles sont allés",
         T::PasseCompose, O::Differences,
         {QStringLiteral("Il/Elle: „il est allée“ – üblich ist „il est allé“"),
          QStringLiteral("Ils/Elles: „elles sont allés“ – üblich ist „elles sont allées“")}},
        {"aller;ai allé;es allé;est allée;sommes allé;êtes allés;sont allées", T::PasseCompose, O::Differences,
         {QStringLiteral("Je: „ai allé“ – üblich ist „suis allé(e)“"),
          QStringLiteral("Nous: „sommes allé“ – üblich ist „sommes allé(e)s“")}},
        {"s'asseoir;je me suis assise;tu t'es assis;il s'est assis;nous nous sommes assis;vous vous êtes assises;"
         "elles se sont assises",
         T::PasseCompose, O::Right, {}},
        {"se souvenir;je m'étais souvenue;tu t'étais souvenu;on s'était souvenu;nous nous étions souvenues;"
         "vous vous étiez souvenu;ils s'étaient souvenus",
         T::PlusQueParfait, O::Right, {}},
        {"se lever;je me suis levée;tu es levé;elle s'est levée;nous nous sommes levés;vous vous êtes levés;"
         "ils se sont levés",
         T::PasseCompose, O::Differences, {QStringLiteral("Tu: „tu es levé“ – üblich ist „tu t'es levé(e)“")}},
        {"manger;j'ai mangé;tu as mangée;il a mangé;nous avons mangé;vous avez mangé;ils ont mangé", T::PasseCompose,
         O::Differences, {QStringLiteral("Tu: „tu as mangée“ – üblich ist „tu as mangé“")}},
        {"se lever;je vais me lever;tu vas te lever;il va se lever;nous allons nous lever;vous allez vous lever;"
         "ils vont se lever",
         T::FuturCompose, O::Right, {}},
        {"xyzer;xyze;xyzes;xyze;xyzons;xyzez;xyzent", T::Present, O::Unknown, {}},
        {";aime;aimes;aime;aimons;aimez;aiment", T::Present, O::NoInfinitive, {}},
    };
    // The outcome is stored as int because `GroupCheck::Outcome` is not declared as a metatype
    // here.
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
    // Seven fields are required before the loop below reads `fields.at(p + 1)` for p from 0 to 5.
    QCOMPARE(fields.size(), 1 + PersonCount);
    ConjugationGroup g;
    g.infinitive = fields.at(0);
    for (int p = 0; p < PersonCount; ++p)
        g.forms[size_t(p)] = fields.at(p + 1);
    // The lines must match in content and order, and the outcome must match as well.
    const GroupCheck result = Conjugator::instance().check(g, tense);
    QCOMPARE(result.differences, differences);
    QCOMPARE(int(result.outcome), outcome);
}

// A group is held against every tense: the one it matches, or the nearest (fewest
// persons wrong), on a tie the tense the pupil chose, then the first.
void tst_Conjugator::checkEveryTense_data()
{
    QTest::addColumn<QString>("group"); // infinitive;je;tu;il;nous;vous;ils
    QTest::addColumn<VerbTense>("preferred");
    QTest::addColumn<VerbTense>("found");
    QTest::addColumn<int>("wrongForms");

    using T = VerbTense;
    // Columns: group, preferred tense, tense expected, wrong-form count. E.g.
    // "finir;finis;finis;finit;;;" has three wrong in both Present and PasseSimple; preferring
    // PasseSimple picks it, but preferring Imparfait, which is not among the nearest, falls to the
    // first, Present.
    const QList<std::tuple<const char *, VerbTense, VerbTense, int>> rows = {
        {"aimer;aime;aimes;aime;aimons;aimez;aiment", T::Imparfait, T::Present, 0},
        {"aimer;aimais;aimes;aime;aimons;aimez;aiment", T::FuturSimple, T::Present, 1},
        {"finir;finis;finis;finit;finîmes;finîtes;finirent", T::Present, T::PasseSimple, 0},
        {"finir;finis;finis;finit;;;", T::PasseSimple, T::PasseSimple, 3},
        {"finir;finis;finis;finit;;;", T::Imparfait, T::Present, 3},
        {"aimer;;;;;;", T::SubjonctifPresent, T::SubjonctifPresent, 6},
        {"aller;suis allée;es allé;est allée;sommes allés;êtes allées;sont allé(e)s", T::Present, T::PasseCompose, 0},
        {"venir;étais venue;étais venu;était venu;étions venus;étiez venu;étaient venues", T::Present,
         T::PlusQueParfait, 0},
        {"manger;ai mangé;as mangé;a mangé;avons mangé;avez mangé;ont mangé", T::Present, T::PasseCompose, 0},
        {"se lever;vais me lever;vas te lever;va se lever;allons nous lever;allez vous lever;vont se lever",
         T::Present, T::FuturCompose, 0},
        {"partir;partirai;partiras;partira;partirons;partirez;partiraient", T::Present, T::FuturSimple, 1},
        {"être;serais;serais;serait;serions;seriez;seraient", T::Present, T::ConditionnelPresent, 0},
        {"être;sois;sois;soit;soyons;soyez;soient", T::Present, T::SubjonctifPresent, 0},
    };
    for (const auto &[group, preferred, found, wrong] : rows)
        QTest::addRow("%s %s", group, qPrintable(Conjugator::tenseName(preferred)))
            << QString::fromUtf8(group) << preferred << found << wrong;
}

void tst_Conjugator::checkEveryTense()
{
    QFETCH(QString, group);
    QFETCH(VerbTense, preferred);
    QFETCH(VerbTense, found);
    QFETCH(int, wrongForms);

    const QStringList fields = group.split(u';');
    ConjugationGroup g;
    g.infinitive = fields.at(0);
    for (int p = 0; p < PersonCount; ++p)
        g.forms[size_t(p)] = fields.at(p + 1);
    const GroupCheck result = Conjugator::instance().checkEveryTense(g, preferred);
    // Compared as names, so a failure prints two readable tense names.
    QCOMPARE(Conjugator::tenseName(result.tense), Conjugator::tenseName(found));
    QCOMPARE(result.wrongForms, wrongForms);
    // One difference line per wrong form.
    QCOMPARE(result.differences.size(), wrongForms);
    // The outcome follows from the count: Right at zero wrong, otherwise Differences.
    QCOMPARE(int(result.outcome), int(wrongForms == 0 ? GroupCheck::Outcome::Right : GroupCheck::Outcome::Differences));
}

// Without its lists the conjugator is missing, not broken: every verb is unknown
// and nothing crashes. Damaged lists count the same.
void tst_Conjugator::missingOrDamagedData()
{
    Conjugator &c = Conjugator::instance();
    QTemporaryDir empty;
    // The "nichts" subfolder is never created, so the folder does not exist.
    c.setDataFolder(empty.path() + QStringLiteral("/nichts"));
    // Setting the folder loads nothing yet; the first `conjugate` tries, fails, and the status
    // turns to Missing.
    QCOMPARE(c.status(), Conjugator::Status::NotLoaded);
    QVERIFY(!c.conjugate(QStringLiteral("aimer"), VerbTense::Present).known);
    QCOMPARE(c.status(), Conjugator::Status::Missing);
    // The group's forms are default-constructed; an unloaded conjugator reports the verb as
    // Unknown.
    QCOMPARE(int(c.check({QStringLiteral("aimer"), {}}, VerbTense::Present).outcome),
             int(GroupCheck::Outcome::Unknown));

    // A real verb list next to a cut-off conjugation file: `load` must fail and the status must
    // read Missing, the same as when the files are absent.
    QFile::copy(Conjugator::defaultDataFolder() + QStringLiteral("/verbs-fr.xml"),
                empty.path() + QStringLiteral("/verbs-fr.xml"));
    QFile damaged(empty.path() + QStringLiteral("/conjugation-fr.xml"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<?xml version=\"1.0\"?>\n<conjugation-fr><template name=\"aim:er\">");
    damaged.close();
    c.setDataFolder(empty.path());
    QVERIFY(!c.load());
    QCOMPARE(c.status(), Conjugator::Status::Missing);

    // Going back to the default folder must load again and reach Ready.
    c.setDataFolder(Conjugator::defaultDataFolder());
    QVERIFY(c.conjugate(QStringLiteral("aimer"), VerbTense::Present).known);
    QCOMPARE(c.status(), Conjugator::Status::Ready);
}

// The dictionary underneath is not safe from two threads: another thread gets nothing.
void tst_Conjugator::refusedOffTheUserInterfaceThread()
{
    // Loaded first on this thread, so the worker's empty result cannot come from missing data.
    QVERIFY(Conjugator::instance().load());
    VerbForms fromWorker;
    // The lambda captures `fromWorker` by reference; `wait` with a 10-second limit must succeed
    // before the thread is deleted and the result is read.
    QThread *worker = QThread::create(
        [&] { fromWorker = Conjugator::instance().conjugate(QStringLiteral("aimer"), VerbTense::Present); });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QVERIFY(!fromWorker.known);
    // The refusal on the worker must leave the conjugator usable on this thread.
    QVERIFY(Conjugator::instance().conjugate(QStringLiteral("aimer"), VerbTense::Present).known);
}

SPRACHWABE_TEST_MAIN(tst_Conjugator)
#include "tst_conjugator.moc"
