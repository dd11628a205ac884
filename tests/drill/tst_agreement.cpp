#include "drill/agreement.h"

#include <QTest>

// The agreement of a participle with être as school books mark it: which typed
// answers an expected form with "(e)", "(e)s" or "(e)(s)" stands for, person by person.
class tst_Agreement : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void marks_data();
    void marks();
};

void tst_Agreement::matches_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("person");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");

    const int any = drill::AnyPerson;
    const QList<std::tuple<const char *, int, const char *, bool>> rows = {
        // je, tu, il/elle: the singular, either gender, and the mark itself
        {"suis allé(e)", 0, "suis allé", true},
        {"suis allé(e)", 0, "suis allée", true},
        {"suis allé(e)", 0, "suis allé(e)", true},
        {"suis allé(e)", 0, "suis allés", false},
        {"suis allé(e)", 0, "suis allées", false},
        {"t'es levé(e)", 1, "t'es levée", true},
        {"est allé(e)", 2, "est allé", true},
        {"est allé(e)", 2, "est allée", true},
        {"est allé(e)", 2, "est allées", false},
        // nous, ils/elles: the plural only
        {"sommes allé(e)s", 3, "sommes allés", true},
        {"sommes allé(e)s", 3, "sommes allées", true},
        {"sommes allé(e)s", 3, "sommes allé(e)s", true},
        {"sommes allé(e)s", 3, "sommes allé", false},
        {"sommes allé(e)s", 3, "sommes allée", false},
        {"sont allé(e)s", 5, "sont allés", true},
        {"sont allé(e)s", 5, "sont allées", true},
        {"sont allé(e)s", 5, "sont allée", false},
        // vous: one person or several
        {"êtes allé(e)(s)", 4, "êtes allé", true},
        {"êtes allé(e)(s)", 4, "êtes allée", true},
        {"êtes allé(e)(s)", 4, "êtes allés", true},
        {"êtes allé(e)(s)", 4, "êtes allées", true},
        {"êtes allé(e)(s)", 4, "êtes allé(e)(s)", true},
        {"êtes allé(e)(s)", 4, "êtes allé(e)s", false},
        // a mark stands only for the number it marks
        {"allé(e)", 3, "allés", false},
        {"allé(e)", 3, "allé(e)", true},
        {"allé(e)s", 0, "allé", false},
        // a participle that ends in s keeps it in the masculine plural
        {"nous sommes assis(es)", 3, "nous sommes assis", true},
        {"nous sommes assis(es)", 3, "nous sommes assises", true},
        {"nous sommes assis(es)", 3, "nous sommes assiss", false},
        {"nous sommes assis(es)", 3, "nous sommes assise", false},
        {"vous êtes assis(e)(s)", 4, "vous êtes assis", true},
        {"vous êtes assis(e)(s)", 4, "vous êtes assises", true},
        {"vous êtes assis(e)(s)", 4, "vous êtes assiss", false},
        {"me suis assis(e)", 0, "me suis assise", true},
        // a subject that names the gender keeps it
        {"il est allé(e)", 2, "il est allé", true},
        {"il est allé(e)", 2, "il est allée", false},
        {"elle est allé(e)", 2, "elle est allée", true},
        {"elle est allé(e)", 2, "elle est allé", false},
        {"elles se sont levé(e)s", 5, "elles se sont levées", true},
        {"elles se sont levé(e)s", 5, "elles se sont levés", false},
        {"ils sont venu(e)s", 5, "ils sont venus", true},
        {"qu'elle soit venu(e)", 2, "qu'elle soit venue", true},
        {"qu'elle soit venu(e)", 2, "qu'elle soit venu", false},
        {"il/elle est allé(e)", 2, "il/elle est allée", true},
        // two marks agree with one subject
        {"je suis sorti(e) et rentré(e)", 0, "je suis sortie et rentrée", true},
        {"je suis sorti(e) et rentré(e)", 0, "je suis sortie et rentré", false},
        // exact in every other letter, and exact without a mark
        {"suis allé(e)", 0, "Suis allée", false},
        {"suis allé(e)", 0, "suis allee", false},
        {"suis allé(e)", 0, "suis allée ", false},
        {"suis allé", 0, "suis allée", false},
        {"suis allé", 0, "suis allé", true},
        {"livre(s)", any, "livres", false},
        // a word of a list, no person: every form the mark stands for
        {"fatigué(e)", any, "fatiguée", true},
        {"fatigué(e)", any, "fatigués", false},
        {"fatigué(e)(s)", any, "fatigués", true},
    };
    for (const auto &[expected, person, typed, right] : rows)
        QTest::addRow("%s %d %s", expected, person, typed)
            << QString::fromUtf8(expected) << person << QString::fromUtf8(typed) << right;
}

void tst_Agreement::matches()
{
    QFETCH(QString, expected);
    QFETCH(int, person);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    QCOMPARE(drill::matchesAgreement(typed, expected, person), right);
}

// The mark a participle takes for each person, and the mark written out again.
void tst_Agreement::marks_data()
{
    QTest::addColumn<QString>("participle");
    QTest::addColumn<int>("person");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("masculine");
    QTest::addColumn<QString>("feminine");

    const QList<std::tuple<const char *, int, const char *, const char *, const char *>> rows = {
        {"allé", 0, "allé(e)", "allé", "allée"},
        {"allé", 2, "allé(e)", "allé", "allée"},
        {"allé", 3, "allé(e)s", "allés", "allées"},
        {"allé", 4, "allé(e)(s)", "allés", "allées"},
        {"mort", 5, "mort(e)s", "morts", "mortes"},
        {"assis", 1, "assis(e)", "assis", "assise"},
        {"assis", 5, "assis(es)", "assis", "assises"},
        {"assis", 4, "assis(e)(s)", "assis", "assises"},
    };
    for (const auto &[participle, person, marked, masculine, feminine] : rows)
        QTest::addRow("%s %d", participle, person) << QString::fromUtf8(participle) << person << QString::fromUtf8(marked)
                                                   << QString::fromUtf8(masculine) << QString::fromUtf8(feminine);
}

void tst_Agreement::marks()
{
    QFETCH(QString, participle);
    QFETCH(int, person);
    QFETCH(QString, marked);
    QFETCH(QString, masculine);
    QFETCH(QString, feminine);
    QCOMPARE(drill::markedParticiple(participle, person), marked);
    const bool plural = person == 3 || person == 4 || person == 5;
    QCOMPARE(drill::agreed(QStringLiteral("sont ") + marked, false, plural), QStringLiteral("sont ") + masculine);
    QCOMPARE(drill::agreed(QStringLiteral("sont ") + marked, true, plural), QStringLiteral("sont ") + feminine);
    // What the mark writes out is what the judging takes.
    QVERIFY(drill::matchesAgreement(masculine, marked, person));
    QVERIFY(drill::matchesAgreement(feminine, marked, person));
}

QTEST_GUILESS_MAIN(tst_Agreement)
#include "tst_agreement.moc"
