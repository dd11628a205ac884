#include "drill/lernkartei.h"
#include "drill/lernstand.h"
#include "drill/pupilmodel.h"
#include "store/modelfits.h"
#include "support/fixture.h"
#include "support/rights.h"
#include "support/simulatedlog.h"

#include <QTest>

using namespace drill;

// The pupil's own memory model: the fits kept in the database, the parameters every
// plan takes from there, the log read as the fit needs it, and when the monthly fit
// is due.
class tst_PupilModel : public QObject {
    Q_OBJECT
private slots:
    void fitDueRule_data();
    void fitDueRule();
    void keptFitsArePlannedWith();
    void learningStateEstimatesWithTheKeptFit();
    void logIsReadPerCardAndDay();
    void fitIsStoredAndUsed();
    void tooFewAnswersStoreNothing();
    void readOnlyDatabaseKeepsNothing();
};

namespace {
Parameters someonesParameters(quint32 seed)
{
    std::mt19937 random(seed);
    return memorysimulation::parametersAround(defaultParameters(), 0.3, random);
}

modelfits::Fit fitRow(const QDateTime &at, bool kept, double w0)
{
    modelfits::Fit f;
    f.at = at;
    f.answers = 1234;
    f.heldOut = 200;
    f.logLossBefore = 0.4;
    f.logLossAfter = kept ? 0.35 : 0.45;
    f.rmseBefore = 0.06;
    f.rmseAfter = 0.05;
    f.kept = kept;
    f.parameters = defaultParameters();
    f.parameters[0] = w0;
    return f;
}
} // namespace

void tst_PupilModel::fitDueRule_data()
{
    QTest::addColumn<int>("daysSinceLastFit"); // -1: never fitted
    QTest::addColumn<int>("firstAnswers");
    QTest::addColumn<bool>("due");
    QTest::newRow("never fitted, 399 answers") << -1 << 399 << false;
    QTest::newRow("never fitted, 400 answers") << -1 << 400 << true;
    QTest::newRow("fitted today") << 0 << 5000 << false;
    QTest::newRow("fitted 29 days ago") << 29 << 5000 << false;
    QTest::newRow("fitted 30 days ago") << 30 << 5000 << true;
    QTest::newRow("fitted 30 days ago, too few answers") << 30 << 399 << false;
    QTest::newRow("fitted a year ago") << 365 << 400 << true;
    QTest::newRow("fitted tomorrow: a wrong clock") << -2 << 400 << true;
}

void tst_PupilModel::fitDueRule()
{
    QFETCH(int, daysSinceLastFit);
    QFETCH(int, firstAnswers);
    QFETCH(bool, due);
    const QDate today(2026, 3, 15);
    std::optional<QDate> last;
    if (daysSinceLastFit == -2)
        last = today.addDays(1);
    else if (daysSinceLastFit >= 0)
        last = today.addDays(-daysSinceLastFit);
    QCOMPARE(fitDue(last, today, firstAnswers), due);
}

// The newest kept fit decides; one not kept is known as the last fit but plans nothing.
void tst_PupilModel::keptFitsArePlannedWith()
{
    Fixture fx;
    QVERIFY(!modelfits::lastFit(fx.dbPath()));
    QCOMPARE(pupilParameters(fx.dbPath()), defaultParameters());

    const QDateTime january(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC);
    modelfits::append(fitRow(january, false, 0.5), fx.dbPath());
    QCOMPARE(pupilParameters(fx.dbPath()), defaultParameters());
    QCOMPARE(modelfits::lastFit(fx.dbPath())->at, january);

    modelfits::append(fitRow(january.addDays(31), true, 0.7), fx.dbPath());
    modelfits::append(fitRow(january.addDays(62), false, 0.9), fx.dbPath());
    QCOMPARE(pupilParameters(fx.dbPath())[0], 0.7);
    const modelfits::Fit last = *modelfits::lastFit(fx.dbPath());
    QCOMPARE(last.at, january.addDays(62));
    QVERIFY(!last.kept);
    QCOMPARE(last.answers, 1234);
    QCOMPARE(last.logLossAfter, 0.45);

    // The table is the program's, not a file: no registry lists it.
    QVERIFY(!fx.registry(QStringLiteral("TabName")).contains(QString::fromLatin1(modelfits::Table)));
    QVERIFY(fx.tables().contains(QString::fromLatin1(modelfits::Table)));

    // The Lernkartei plans with them: a pupil who keeps a word he knew at once for
    // twenty days sees it again in twenty days.
    modelfits::Fit lasting = fitRow(january.addDays(63), true, defaultParameters()[0]);
    lasting.parameters[2] = 20;
    modelfits::append(lasting, fx.dbPath());
    const QDate today = QDate::currentDate();
    Lernkartei k(Direction::GermanToFrench, QStringLiteral("Beispiel_Lektion1"), {},
                 [] { return QDateTime::currentDateTime(); }, fx.dbPath());
    QCOMPARE(k.parameters(), lasting.parameters);
    k.startRound();
    const auto answerRight = [&k] {
        const int card = k.round().current();
        k.answer({k.card(card).expected.value(0)});
        return k.card(card).record.due;
    };
    QCOMPARE(answerRight(), today.addDays(20));
    // New parameters from a fit while it runs plan the next answer.
    k.setParameters(defaultParameters());
    QCOMPARE(answerRight(), today.addDays(3));
}

// "Behalten heute (geschätzt)" comes from the pupil's own model once a fit was kept.
void tst_PupilModel::learningStateEstimatesWithTheKeptFit()
{
    Fixture fx;
    const QDate today = QDate::currentDate();
    {
        Lernkartei k(Direction::GermanToFrench, QStringLiteral("Beispiel_Lektion1"), {},
                     [] { return QDateTime::currentDateTime(); }, fx.dbPath());
        k.startRound();
        QVERIFY(!k.round().finished());
        const Card &c = k.card(k.round().current());
        QVERIFY(k.answer({c.expected.value(0)}).right);
    }
    const auto estimate = [&] {
        const QString state = learningState(QStringLiteral("Beispiel_Lektion1"), today.addDays(5), fx.dbPath()).value();
        const qsizetype at = state.indexOf(QStringLiteral("Behalten heute (geschätzt): "));
        return at < 0 ? QString() : state.mid(at).section(QLatin1Char('\n'), 0, 0);
    };
    const QString withDefaults = estimate();
    QVERIFY(!withDefaults.isEmpty());
    // A pupil whose memory fades much faster in the days after an answer.
    modelfits::Fit fit = fitRow(QDateTime::currentDateTimeUtc(), true, defaultParameters()[0]);
    fit.parameters[20] = 0.8;
    modelfits::append(fit, fx.dbPath());
    const QString withOwn = estimate();
    QVERIFY(!withOwn.isEmpty());
    QVERIFY2(withOwn != withDefaults, qPrintable(withOwn));
}

void tst_PupilModel::logIsReadPerCardAndDay()
{
    Fixture fx;
    {
        DirectConnection c(fx.dbPath());
        answerlog::createTableIn(c);
        const auto add = [&](const QString &file, int direction, const QString &key, const QDate &day,
                             answerlog::Outcome outcome, bool first) {
            answerlog::Row r;
            r.file = file;
            r.direction = direction;
            r.key = key;
            r.day = day;
            r.at = QDateTime(day, QTime(10, 0));
            r.outcome = outcome;
            r.first = first;
            answerlog::appendIn(c, r);
        };
        const QDate d(2026, 2, 1);
        add(QStringLiteral("A"), 0, QStringLiteral("k"), d, answerlog::Outcome::Wrong, true);
        add(QStringLiteral("A"), 0, QStringLiteral("k"), d, answerlog::Outcome::Right, false); // a repeat
        add(QStringLiteral("A"), 1, QStringLiteral("k"), d, answerlog::Outcome::Right, true);
        add(QStringLiteral("B"), 0, QStringLiteral("k"), d, answerlog::Outcome::Right, true);
        add(QStringLiteral("A"), 0, QStringLiteral("k"), d.addDays(3), answerlog::Outcome::Lenient, true);
        add(QStringLiteral("A"), 0, QStringLiteral("k"), d.addDays(2), answerlog::Outcome::Right, true); // clock set back
    }
    const QVector<ReviewHistory> h = reviewHistories(fx.dbPath());
    QCOMPARE(h.size(), 3); // the same words in another direction or file are other cards
    QCOMPARE(answerCount(h), 5);
    const int d = int(QDate(2026, 2, 1).toJulianDay());
    const ReviewHistory expected{{d, Grade::Again}, {d + 2, Grade::Good}, {d + 3, Grade::Hard}};
    QCOMPARE(h[0].size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(h[0][i].day, expected[i].day);
        QCOMPARE(h[0][i].grade, expected[i].grade);
    }
}

// A log simulated from a pupil unlike the defaults: the fit is stored as it came out,
// kept only when both measures are lower, and then planned with.
void tst_PupilModel::fitIsStoredAndUsed()
{
    Fixture fx;
    const QVector<ReviewHistory> log = simulatedlog::histories(someonesParameters(3), 3000, 5);
    simulatedlog::write(fx.dbPath(), log);
    const QDateTime now(QDate(2026, 5, 1), QTime(8, 30), Qt::UTC);
    const PupilFit fit = fitPupil(reviewHistories(fx.dbPath()), now, {}, fx.dbPath());
    QCOMPARE(fit.result.outcome, FitOutcome::Fitted);
    QCOMPARE(fit.result.answers, 3000);
    QVERIFY(fit.stored);
    QCOMPARE(fit.kept, fit.result.improves());
    // This pupil's answers differ enough from the defaults for the fit to be better.
    QVERIFY(fit.kept);

    const modelfits::Fit row = *modelfits::lastFit(fx.dbPath());
    QCOMPARE(row.at, now);
    QCOMPARE(row.answers, 3000);
    QCOMPARE(row.heldOut, fit.result.before.answers);
    QCOMPARE(row.logLossBefore, fit.result.before.logLoss);
    QCOMPARE(row.logLossAfter, fit.result.after.logLoss);
    QCOMPARE(row.rmseBefore, fit.result.before.rmseBins);
    QCOMPARE(row.rmseAfter, fit.result.after.rmseBins);
    QVERIFY(row.kept);
    QCOMPARE(pupilParameters(fx.dbPath()), fit.result.parameters);
    QVERIFY(pupilParameters(fx.dbPath()) != defaultParameters());
}

void tst_PupilModel::tooFewAnswersStoreNothing()
{
    Fixture fx;
    simulatedlog::write(fx.dbPath(), simulatedlog::histories(someonesParameters(3), 399, 5));
    const PupilFit fit = fitPupil(reviewHistories(fx.dbPath()), QDateTime::currentDateTimeUtc(), {}, fx.dbPath());
    QCOMPARE(fit.result.outcome, FitOutcome::TooFewAnswers);
    QCOMPARE(fit.result.answers, 399);
    QVERIFY(!fit.stored);
    QVERIFY(!fx.tables().contains(QString::fromLatin1(modelfits::Table)));
}

// A write-protected database: the fit runs, and says truthfully that nothing was kept.
void tst_PupilModel::readOnlyDatabaseKeepsNothing()
{
    if (!rightsMatter())
        QSKIP("root writes everywhere and may not act as another user here");
    Fixture fx;
    simulatedlog::write(fx.dbPath(), simulatedlog::histories(someonesParameters(3), 3000, 5));
    QVERIFY(QFile::setPermissions(fx.dbPath(), rights::ReadOnly));
    QVERIFY(QFile::setPermissions(fx.folder(), rights::ReadOnly | rights::Searchable));
    PupilFit fit;
    Parameters planned;
    {
        AsPupil pupil;
        fit = fitPupil(reviewHistories(fx.dbPath()), QDateTime::currentDateTimeUtc(), {}, fx.dbPath());
        planned = pupilParameters(fx.dbPath());
    }
    QVERIFY(QFile::setPermissions(fx.folder(), rights::Writable | rights::Searchable));
    QCOMPARE(fit.result.outcome, FitOutcome::Fitted);
    QVERIFY(!fit.stored);
    QVERIFY(!fit.kept);
    QVERIFY(!fit.storeError.isEmpty());
    QCOMPARE(planned, defaultParameters());
    QVERIFY(!fx.tables().contains(QString::fromLatin1(modelfits::Table)));
}

SPRACHWABE_TEST_MAIN(tst_PupilModel)
#include "tst_pupilmodel.moc"
