/*
 * Tests grading, the two plans and the memory model on their own, with no window or database. Each
 * test builds a plan with makePlan from PlanSettings and passes a CardMemory through plan->answer.
 * It then checks the returned card and whether the answer was planned. The fixed Today anchors all
 * date arithmetic, so each expected day count in the data rows is constant. agreesWithReference
 * writes random answer histories to a temporary JSON file, runs the reference script on it with
 * NODE, and compares the stability, difficulty and interval after every answer.
 */
#include "drill/explanation.h"
#include "drill/memorymodel.h"
#include "drill/memoryplan.h"
#include "support/memorysimulation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <random>

using namespace drill;

// These declarations let QTest::addColumn and QFETCH carry Grade and PlanKind values through the
// data-driven tests.
Q_DECLARE_METATYPE(drill::Grade)
Q_DECLARE_METATYPE(drill::PlanKind)

// The memory model and the two plans without any window or database: the grade of
// each judgement, the carry-over of the fixed boxes, the Fach of an interval, the
// test date, and the model's agreement with the reference implementation.
class tst_MemoryModel : public QObject {
    Q_OBJECT
private slots:
    void grade_data();
    void grade();
    void carryOver_data();
    void carryOver();
    void fach_data();
    void fach();
    void testDate_data();
    void testDate();
    void planBeforeAndAfterTest_data();
    void planBeforeAndAfterTest();
    void fixedBoxesKeepTheirPlan_data();
    void fixedBoxesKeepTheirPlan();
    void repeatsOfTheDayLeaveThePlan();
    void bothPlansKeepTheSameMemory();
    void agreesWithReference();
};

namespace {
// A fixed day instead of the current one, so that every "days from today" in the data rows yields
// the same dates on every run.
const QDate Today(2026, 3, 10);

// A card the model has known for a while: stability 30 days, answered 30 days ago.
CardMemory seasonedCard()
{
    // Box 5, due today and last answered 30 days ago makes an answer today an on-time review after
    // 30 elapsed days, which is the 30 that planBeforeAndAfterTest passes to intervalAfter.
    CardMemory c;
    c.box = 5;
    c.last = Today.addDays(-30);
    c.due = Today;
    c.stability = 30;
    c.difficulty = 5;
    return c;
}
} // namespace

void tst_MemoryModel::grade_data()
{
    // typed and expected are parallel lists with one entry per answer field; a verb with six
    // persons has six fields.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("letterCase");
    QTest::addColumn<bool>("missingAccents");
    QTest::addColumn<Grade>("grade");

    const QStringList persons = {QStringLiteral("suis"), QStringLiteral("es"),     QStringLiteral("est"),
                                 QStringLiteral("sommes"), QStringLiteral("êtes"), QStringLiteral("sont")};
    // Only the fifth person is altered: "etes" differs from "êtes" only by a missing accent, while
    // "etez" also has a wrong letter, so no tolerance accepts it.
    QStringList oneWrong = persons, oneTolerated = persons;
    oneWrong[4] = QStringLiteral("etez");
    oneTolerated[4] = QStringLiteral("etes");

    QTest::newRow("exact") << QStringList{QStringLiteral("école")} << QStringList{QStringLiteral("école")} << false
                           << false << Grade::Good;
    // The rows show the rule: an exact match gives Good, a difference that a tolerance accepts
    // gives Hard, and anything else gives Again.
    QTest::newRow("accents tolerated") << QStringList{QStringLiteral("ecole")} << QStringList{QStringLiteral("école")}
                                       << false << true << Grade::Hard;
    QTest::newRow("letter case tolerated") << QStringList{QStringLiteral("Maison")} << QStringList{QStringLiteral("maison")}
                                           << true << false << Grade::Hard;
    QTest::newRow("accents not tolerated") << QStringList{QStringLiteral("ecole")} << QStringList{QStringLiteral("école")}
                                           << false << false << Grade::Again;
    QTest::newRow("wrong") << QStringList{QStringLiteral("maison")} << QStringList{QStringLiteral("école")} << true << true
                           << Grade::Again;
    QTest::newRow("six persons exact") << persons << persons << false << true << Grade::Good;
    // Across several fields the worst one decides: five exact and one tolerated give Hard, five
    // exact and one wrong give Again.
    QTest::newRow("one person of six tolerated") << oneTolerated << persons << false << true << Grade::Hard;
    QTest::newRow("one person of six wrong") << oneWrong << persons << true << true << Grade::Again;
}

void tst_MemoryModel::grade()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    QFETCH(bool, letterCase);
    QFETCH(bool, missingAccents);
    QFETCH(Grade, grade);

    Tolerances tolerances;
    tolerances.letterCase = letterCase;
    tolerances.missingAccents = missingAccents;
    QVector<Judgement> fields;
    // value(i) rather than [i], so a typed list shorter than the expected one cannot index past
    // its end.
    for (qsizetype i = 0; i < expected.size(); ++i)
        fields.append(judge(typed.value(i), expected[i], tolerances));
    QCOMPARE(gradeOf(fields), grade);
}

void tst_MemoryModel::carryOver_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("rest");

    // A box rests 2^(box−1) days; for example, box 4 rests 2^3 = 8 days.
    QTest::newRow("box 1") << 1 << 1;
    QTest::newRow("box 2") << 2 << 2;
    QTest::newRow("box 3") << 3 << 4;
    QTest::newRow("box 4") << 4 << 8;
    QTest::newRow("box 5") << 5 << 16;
    QTest::newRow("box 6") << 6 << 32;
}

void tst_MemoryModel::carryOver()
{
    QFETCH(int, box);
    QFETCH(int, rest);

    const MemoryModel model;
    const QDate due = Today.addDays(3);
    // The converted card's last answer is set back from its due day by the box's rest, so on that
    // due day exactly the rest has elapsed.
    const CardMemory c = carriedOver(box, due, model);
    QCOMPARE(c.box, box);
    QCOMPARE(c.due, due);
    QCOMPARE(c.last, due.addDays(-rest));
    // The model would plan the box's own rest for it at the 90 % goal, with the
    // recall on its due day at that goal, and the difficulty of a word known at once.
    QCOMPARE(model.interval(c.stability, 0.9), rest);
    // The stability is chosen so that recall falls to the 90 % goal exactly on the due day; for
    // box 5 that is recall(16, stability) = 0.9.
    QVERIFY(std::abs(model.recall(rest, c.stability) - 0.9) < 1e-9);
    QCOMPARE(c.difficulty, model.initialDifficulty(Grade::Good));
    // The conversion round-trips: the rest it plans falls back into the same box.
    QCOMPARE(fachOf(rest), box);

    // A card still of the fixed boxes is carried over the moment it is answered.
    const auto plan = makePlan({});
    // A card with only a box and a due day, as cards under the fixed boxes have, and no stability;
    // answering it must give the same result as answering its converted form.
    CardMemory old;
    old.box = box;
    old.due = due;
    const CardMemory viaAnswer = plan->answer(old, Grade::Good, due).card;
    const CardMemory viaCarryOver = plan->answer(c, Grade::Good, due).card;
    QCOMPARE(viaAnswer.due, viaCarryOver.due);
    QCOMPARE(viaAnswer.stability, viaCarryOver.stability);
    QCOMPARE(viaAnswer.difficulty, viaCarryOver.difficulty);
}

void tst_MemoryModel::fach_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("fach");

    // Fach k covers 2^(k−1) to 2^k − 1 days, and Fach 6 covers everything from 32 days on; the
    // rows test both ends of each range, for example 8 and 15 for Fach 4.
    const QList<QPair<int, int>> rows = {{1, 1},  {2, 2},  {3, 2},  {4, 3},  {7, 3},  {8, 4},
                                         {15, 4}, {16, 5}, {31, 5}, {32, 6}, {365, 6}};
    for (const auto &[days, fach] : rows)
        QTest::addRow("%d days", days) << days << fach;
}

void tst_MemoryModel::fach()
{
    QFETCH(int, days);
    QFETCH(int, fach);
    QCOMPARE(fachOf(days), fach);
}

void tst_MemoryModel::testDate_data()
{
    QTest::addColumn<int>("testIn"); // days from today; INT_MIN: no test
    QTest::addColumn<int>("dueIn");
    QTest::addColumn<int>("plannedIn");
    QTest::addColumn<double>("goal");
    QTest::addColumn<double>("goalToday");

    // A due day before the test is kept; otherwise it moves to the day before the test, but never
    // earlier than tomorrow. A test tomorrow therefore keeps the card due on the test day itself.
    QTest::newRow("test in 1, due tomorrow") << 1 << 1 << 1 << 0.9 << 0.95;
    QTest::newRow("test in 1, due after it") << 1 << 6 << 1 << 0.9 << 0.95;
    QTest::newRow("test in 5, due before it") << 5 << 3 << 3 << 0.9 << 0.95;
    QTest::newRow("test in 5, due the day before") << 5 << 4 << 4 << 0.9 << 0.95;
    QTest::newRow("test in 5, due on its day") << 5 << 5 << 4 << 0.9 << 0.95;
    // Before a test the goal rises to 0.95: 0.85 becomes 0.95, while a higher goal such as 0.97 is
    // kept.
    QTest::newRow("test in 5, due after it") << 5 << 20 << 4 << 0.85 << 0.95;
    QTest::newRow("test in 40, due before it") << 40 << 12 << 12 << 0.9 << 0.95;
    QTest::newRow("test in 40, due after it") << 40 << 90 << 39 << 0.9 << 0.95;
    QTest::newRow("test in 40, higher goal kept") << 40 << 90 << 39 << 0.97 << 0.97;
    // On the test day, after it, or with no test at all, neither the due day nor the goal changes.
    QTest::newRow("test today") << 0 << 90 << 90 << 0.9 << 0.9;
    QTest::newRow("test passed") << -3 << 90 << 90 << 0.9 << 0.9;
    QTest::newRow("no test") << INT_MIN << 90 << 90 << 0.9 << 0.9;
}

void tst_MemoryModel::testDate()
{
    QFETCH(int, testIn);
    QFETCH(int, dueIn);
    QFETCH(int, plannedIn);
    QFETCH(double, goal);
    QFETCH(double, goalToday);

    // A null QDate stands for "no test".
    const QDate test = testIn == INT_MIN ? QDate() : Today.addDays(testIn);
    QCOMPARE(Today.daysTo(dueBeforeTest(Today.addDays(dueIn), Today, test)), plannedIn);
    QCOMPARE(goalOn(goal, Today, test), goalToday);
}

void tst_MemoryModel::planBeforeAndAfterTest_data()
{
    QTest::addColumn<PlanKind>("kind");
    QTest::addColumn<int>("testIn");
    QTest::addColumn<int>("plannedIn"); // -1: the model's own interval at the 95 % goal
    QTest::addColumn<int>("fach");      // -1: the Fach of the model's interval at the goal in force

    // Under the model, a test in 5 days caps the due day at day 4, while the Fach comes from the
    // interval at the raised goal. The 400-day test lies beyond the interval, so only the raised
    // goal shortens it.
    QTest::newRow("model, test in 5") << PlanKind::MemoryModel << 5 << 4 << -1;
    QTest::newRow("model, test in 400") << PlanKind::MemoryModel << 400 << -1 << -1;
    QTest::newRow("model, test passed") << PlanKind::MemoryModel << -1 << -1 << -1;
    // The fixed boxes move the card from box 5 to box 6 either way; the test only pulls the due
    // day in from 32 to 4.
    QTest::newRow("fixed boxes, test in 5") << PlanKind::FixedBoxes << 5 << 4 << 6;
    QTest::newRow("fixed boxes, test passed") << PlanKind::FixedBoxes << -1 << 32 << 6;
}

void tst_MemoryModel::planBeforeAndAfterTest()
{
    QFETCH(PlanKind, kind);
    QFETCH(int, testIn);
    QFETCH(int, plannedIn);
    QFETCH(int, fach);

    PlanSettings settings;
    settings.kind = kind;
    // A testIn of −1 makes the test day yesterday, a test already passed.
    settings.testDay = Today.addDays(testIn);
    const auto plan = makePlan(settings);
    const Planned p = plan->answer(seasonedCard(), Grade::Good, Today);
    QVERIFY(p.planned);

    const MemoryModel model;
    const int atGoal = model.intervalAfter(seasonedCard().memory(), 30, Grade::Good, 0.9);
    const int atTestGoal = model.intervalAfter(seasonedCard().memory(), 30, Grade::Good, 0.95);
    // The rows cannot tell the two goals apart unless the higher goal shortens the interval. Below
    // 365 days the interval also ends before the 400-day test.
    QVERIFY2(atTestGoal < atGoal && atGoal < 365, "the card is not one whose interval the higher goal shortens");
    // Only a test still ahead counts; −1 means the test has passed, so the 90 % goal is in force.
    const bool beforeTest = testIn > 0;
    if (plannedIn < 0)
        plannedIn = beforeTest ? atTestGoal : atGoal;
    if (fach < 0)
        fach = fachOf(beforeTest ? atTestGoal : atGoal);
    QCOMPARE(Today.daysTo(p.card.due), plannedIn);
    // The test moves the day, not the Fach: the word is no less known for it.
    QCOMPARE(p.card.box, fach);
}

void tst_MemoryModel::fixedBoxesKeepTheirPlan_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<Grade>("grade");
    QTest::addColumn<int>("newBox");
    QTest::addColumn<int>("rest");

    // Good or Hard moves a card up one box, and a new card goes straight to box 2. Box 6 is the
    // top and stays. Again sends any box back to box 1. The rest is always 2^(newBox−1) days.
    QTest::newRow("new, right") << 0 << Grade::Good << 2 << 2;
    QTest::newRow("new, wrong") << 0 << Grade::Again << 1 << 1;
    QTest::newRow("box 1, tolerated") << 1 << Grade::Hard << 2 << 2;
    QTest::newRow("box 3, right") << 3 << Grade::Good << 4 << 8;
    QTest::newRow("box 5, right") << 5 << Grade::Good << 6 << 32;
    QTest::newRow("box 6, right") << 6 << Grade::Good << 6 << 32;
    QTest::newRow("box 5, wrong") << 5 << Grade::Again << 1 << 1;
}

void tst_MemoryModel::fixedBoxesKeepTheirPlan()
{
    QFETCH(int, box);
    QFETCH(Grade, grade);
    QFETCH(int, newBox);
    QFETCH(int, rest);

    PlanSettings settings;
    settings.kind = PlanKind::FixedBoxes;
    const auto plan = makePlan(settings);
    CardMemory card;
    card.box = box;
    // A new card, in box 0, has no due day yet.
    card.due = box > 0 ? Today : QDate();
    const Planned p = plan->answer(card, grade, Today);
    QVERIFY(p.planned);
    QCOMPARE(p.card.box, newBox);
    QCOMPARE(Today.daysTo(p.card.due), rest);
    // The memory is kept under the fixed boxes too, for a later switch to the model.
    QVERIFY(p.card.stability > 0);
    // The memory is dated to today's answer, so the next elapsed time is counted from it.
    QCOMPARE(p.card.last, Today);
}

void tst_MemoryModel::repeatsOfTheDayLeaveThePlan()
{
    for (const PlanKind kind : {PlanKind::MemoryModel, PlanKind::FixedBoxes}) {
        PlanSettings settings;
        settings.kind = kind;
        const auto plan = makePlan(settings);
        // Answered on its due day, so this first answer is planned.
        const Planned first = plan->answer(seasonedCard(), Grade::Good, Today);
        QVERIFY(first.planned);
        // Wrong in the same round: logged by the caller, the plan stays.
        const Planned repeat = plan->answer(first.card, Grade::Again, Today);
        QVERIFY(!repeat.planned);
        QCOMPARE(repeat.card.due, first.card.due);
        QCOMPARE(repeat.card.stability, first.card.stability);
        QCOMPARE(repeat.card.box, first.card.box);
        // The next day plans again: the lapse counts then.
        const Planned tomorrow = plan->answer(first.card, Grade::Again, Today.addDays(1));
        QVERIFY(tomorrow.planned);
        QCOMPARE(tomorrow.card.last, Today.addDays(1));
        QVERIFY(tomorrow.card.stability < first.card.stability);
        QVERIFY(tomorrow.card.box < first.card.box);
    }
}

void tst_MemoryModel::bothPlansKeepTheSameMemory()
{
    // The same answers on the same days leave the same memory under either plan, so
    // a switch of "Zeitplan" loses nothing the model learned.
    PlanSettings fixed;
    fixed.kind = PlanKind::FixedBoxes;
    // b uses the default settings; both plans start from the same empty memory.
    const auto a = makePlan(fixed);
    const auto b = makePlan({});
    CardMemory x, y;
    // The days mix a first wrong answer, short and long gaps, a lapse after 70 days and a next-day
    // answer after it.
    const QList<QPair<int, Grade>> answers = {{0, Grade::Again}, {1, Grade::Good}, {4, Grade::Hard},
                                              {20, Grade::Good}, {90, Grade::Again}, {91, Grade::Good}};
    for (const auto &[day, grade] : answers) {
        x = a->answer(x, grade, Today.addDays(day)).card;
        y = b->answer(y, grade, Today.addDays(day)).card;
        // Compared after every answer rather than only at the end, so a divergence shows at the
        // step where it starts.
        QCOMPARE(x.stability, y.stability);
        QCOMPARE(x.difficulty, y.difficulty);
    }
}

void tst_MemoryModel::agreesWithReference()
{
    // 1,000 histories of grades on distinct days, 1 to 400 days apart, each with a goal
    // of its own and, after the first hundred, parameters of its own around the defaults.
    std::mt19937 random(20260310);
    std::uniform_real_distribution<double> chance(0, 1);
    struct History {
        Parameters parameters;
        double goal;
        QVector<QPair<int, Grade>> answers;
    };
    QVector<History> histories;
    QJsonArray input;
    for (int h = 0; h < 1000; ++h) {
        History history;
        history.parameters = h < 100 ? defaultParameters()
                                     : memorysimulation::parametersAround(defaultParameters(), 0.3, random);
        // The goal lies in [0.80, 0.97] and is rounded to hundredths; for example, a draw of 0.2
        // gives 0.834, which becomes 0.83.
        history.goal = std::round((0.80 + 0.17 * chance(random)) * 100) / 100;
        // Each history has its own share of Good answers, between 0.4 and 0.9.
        const double good = 0.4 + 0.5 * chance(random);
        // Between 1 and 25 answers per history.
        const int length = 1 + int(chance(random) * 25);
        int day = 0;
        QJsonArray answers;
        for (int i = 0; i < length; ++i) {
            // Gaps spread evenly on a logarithmic scale, so that short and long ones both come.
            if (i > 0)
                day += qBound(1, int(std::lround(std::exp(chance(random) * std::log(400.0)))), 400);
            const double u = chance(random);
            // The rest beyond the Good share is split evenly: with good = 0.6, u < 0.6 gives Good,
            // u < 0.8 gives Hard, and the remainder gives Again.
            const Grade grade = u < good ? Grade::Good : u < good + (1 - good) / 2 ? Grade::Hard : Grade::Again;
            history.answers.append({day, grade});
            answers.append(QJsonArray{day, int(grade)});
        }
        QJsonArray w;
        for (double p : history.parameters)
            w.append(p);
        input.append(QJsonObject{{QStringLiteral("parameters"), w},
                                 {QStringLiteral("goal"), history.goal},
                                 {QStringLiteral("maximum"), MaximumInterval},
                                 {QStringLiteral("answers"), answers}});
        histories.append(history);
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("histories.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    file.close();

    QVERIFY2(QFile::exists(QStringLiteral(REFERENCE_DIR "/node_modules/ts-fsrs/package.json")),
             "ts-fsrs is missing: tools/install-deps.sh --tests installs it");
    QProcess node;
    node.start(QStringLiteral(NODE), {QStringLiteral(REFERENCE_DIR "/states.mjs"), file.fileName()});
    QVERIFY2(node.waitForFinished(120000), "the reference did not finish");
    QVERIFY2(node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0, node.readAllStandardError().constData());
    // The output is expected to be one array per history, holding for each answer its stability,
    // difficulty and interval.
    const QJsonArray reference = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    QCOMPARE(reference.size(), histories.size());

    // The tolerance is relative to the reference value: a reference stability of 30 allows ours to
    // differ by up to 0.003.
    const auto close = [](double ours, double theirs) { return std::abs(ours - theirs) <= 1e-4 * std::abs(theirs); };
    // Only day differences matter; the start day just turns day offsets into dates.
    const QDate start(2020, 1, 1);
    int answers = 0, pastMaximum = 0;
    for (qsizetype h = 0; h < histories.size(); ++h) {
        PlanSettings settings;
        settings.goal = histories[h].goal;
        settings.parameters = histories[h].parameters;
        const auto plan = makePlan(settings);
        // A default CardMemory is a new card, so each history starts unanswered.
        CardMemory card;
        const QJsonArray states = reference[h].toArray();
        QCOMPARE(states.size(), histories[h].answers.size());
        for (qsizetype i = 0; i < states.size(); ++i) {
            const QDate day = start.addDays(histories[h].answers[i].first);
            // The card returned by each answer is fed into the next, so errors would accumulate
            // and surface in later comparisons.
            card = plan->answer(card, histories[h].answers[i].second, day).card;
            const QJsonArray s = states[i].toArray();
            const double stability = s[0].toDouble(), difficulty = s[1].toDouble();
            // The reference lets its order of the grades push a right answer a day or
            // two past the longest rest; ours keeps the longest rest.
            const int interval = s[2].toInt();
            pastMaximum += interval > MaximumInterval ? 1 : 0;
            const QByteArray where = QStringLiteral("history %1, answer %2: ours S %3 D %4 %5 days, reference S %6 D %7 %8 days")
                                         .arg(h).arg(i).arg(card.stability, 0, 'g', 10).arg(card.difficulty, 0, 'g', 10)
                                         .arg(day.daysTo(card.due)).arg(stability, 0, 'g', 10)
                                         .arg(difficulty, 0, 'g', 10).arg(interval).toUtf8();
            QVERIFY2(close(card.stability, stability) && close(card.difficulty, difficulty), where.constData());
            // The reference interval is capped at MaximumInterval before comparing, for the reason
            // given above.
            QVERIFY2(day.daysTo(card.due) == std::min(interval, MaximumInterval), where.constData());
            ++answers;
        }
    }
    // Reports how many answers agreed and how often the reference exceeded the cap, so the capped
    // comparison stays visible in the log.
    qInfo("%d answers compared; the reference went past %d days %d times", answers, MaximumInterval, pastMaximum);
}

QTEST_GUILESS_MAIN(tst_MemoryModel)
#include "tst_memorymodel.moc"
