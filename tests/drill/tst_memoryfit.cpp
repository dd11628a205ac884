#include "drill/memoryfit.h"
#include "drill/memoryplan.h"
#include "support/memorysimulation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace drill;

Q_DECLARE_METATYPE(drill::FitOutcome)

// The fit of the memory model to a pupil's answers: its result against the reference
// optimiser, its threshold, and its progress and cancelling.
class tst_MemoryFit : public QObject {
    Q_OBJECT
private slots:
    void matchesReferenceOptimiser();
    void needsEnoughAnswers_data();
    void needsEnoughAnswers();
    void measuresAFewAnswers();
    void holdsOutTheNewestFifth();
    void reportsProgressAndCancels();
};

namespace {
// The log of a pupil whose memory has the parameters `truth`, planned by the model
// with the default parameters and practising on four days of five, so that his cards
// come late by various days.
QVector<ReviewHistory> pupilLog(const Parameters &truth, int answers, quint32 seed)
{
    std::mt19937 random(seed);
    memorysimulation::Options options;
    options.words = 5000;
    options.practiceShare = 0.8;
    options.stopAfterAnswers = answers;
    return memorysimulation::simulate(*makePlan({}), truth, options, random).log;
}

Parameters someonesParameters(quint32 seed)
{
    std::mt19937 random(seed);
    return memorysimulation::parametersAround(defaultParameters(), 0.3, random);
}
} // namespace

void tst_MemoryFit::matchesReferenceOptimiser()
{
    const Parameters truth = someonesParameters(7);
    const QVector<ReviewHistory> log = pupilLog(truth, 5000, 11);
    const FitResult ours = fitParameters(log, defaultParameters());
    QCOMPARE(ours.outcome, FitOutcome::Fitted);
    QCOMPARE(ours.answers, 5000);

    // The same split for the reference: each predicted answer as an item with its
    // card's answers before it, trained on those before the held-out days.
    QJsonArray train, test;
    for (const ReviewHistory &h : log) {
        QJsonArray reviews{QJsonArray{int(h.first().grade), 0}};
        for (qsizetype i = 1; i < h.size(); ++i) {
            reviews.append(QJsonArray{int(h[i].grade), h[i].day - h[i - 1].day});
            (h[i].day < ours.heldOutFrom ? train : test).append(reviews);
        }
    }
    QJsonArray oursFitted;
    for (double w : ours.parameters)
        oursFitted.append(w);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("items.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("ours"), oursFitted},
                                         {QStringLiteral("train"), train},
                                         {QStringLiteral("test"), test}})
                   .toJson(QJsonDocument::Compact));
    file.close();

    QVERIFY2(QFile::exists(QStringLiteral(REFERENCE_DIR "/node_modules/@open-spaced-repetition/binding/package.json")),
             "the reference optimiser is missing: tools/install-deps.sh --tests installs it");
    QProcess node;
    node.start(QStringLiteral(NODE), {QStringLiteral(REFERENCE_DIR "/fit.mjs"), file.fileName()});
    QVERIFY2(node.waitForFinished(240000), "the reference optimiser did not finish");
    QVERIFY2(node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0, node.readAllStandardError().constData());
    const QJsonObject reference = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    QCOMPARE(reference.value(QStringLiteral("parameters")).toArray().size(), ParameterCount);
    const double theirs = reference.value(QStringLiteral("logLoss")).toDouble();
    const double oursThere = reference.value(QStringLiteral("oursLogLoss")).toDouble();
    qInfo("held-out log loss over %d answers: defaults %.4f, our fit %.4f, the reference optimiser's %.4f "
          "(%.4f by its own evaluation, without each card's second answer), the true parameters %.4f",
          ours.after.answers, ours.before.logLoss, ours.after.logLoss, theirs,
          reference.value(QStringLiteral("selfLogLoss")).toDouble(), measure(log, truth, ours.heldOutFrom).logLoss);

    // The reference model judges both fits on the same answers, and our own
    // measure of our fit is the reference model's.
    QCOMPARE(ours.after.answers, int(test.size()));
    QVERIFY(std::abs(ours.after.logLoss - oursThere) < 1e-6);
    QVERIFY(oursThere <= theirs + 0.002);
    // A pupil unlike the defaults is better predicted by his own parameters.
    QVERIFY(ours.improves());
}

void tst_MemoryFit::needsEnoughAnswers_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<FitOutcome>("outcome");

    QTest::newRow("399") << 399 << FitOutcome::TooFewAnswers;
    QTest::newRow("400") << 400 << FitOutcome::Fitted;
}

void tst_MemoryFit::needsEnoughAnswers()
{
    QFETCH(int, answers);
    QFETCH(FitOutcome, outcome);

    const QVector<ReviewHistory> log = pupilLog(someonesParameters(3), answers, 5);
    const Parameters current = someonesParameters(4);
    const FitResult r = fitParameters(log, current);
    QCOMPARE(r.answers, answers);
    QCOMPARE(r.outcome, outcome);
    if (outcome != FitOutcome::Fitted) {
        QCOMPARE(r.parameters, current);
        QVERIFY(!r.improves());
    } else {
        QVERIFY(r.parameters != current);
    }
}

void tst_MemoryFit::measuresAFewAnswers()
{
    // Four answers three days after a first right one (one of them wrong, one with a
    // repeat of the first day before it, which predicts nothing and changes nothing),
    // and one thirty days after.
    const Grade G = Grade::Good, A = Grade::Again;
    const QVector<ReviewHistory> log = {{{0, G}, {3, G}}, {{10, G}, {13, G}}, {{0, G}, {3, A}},
                                        {{5, G}, {5, A}, {8, G}}, {{0, G}, {30, G}}};
    const MemoryModel model;
    const double soon = model.recall(3, defaultParameters()[2]);
    const double late = model.recall(30, defaultParameters()[2]);

    const FitMeasures m = measure(log, defaultParameters());
    QCOMPARE(m.answers, 5);
    QVERIFY(std::abs(m.logLoss - (-3 * std::log(soon) - std::log(1 - soon) - std::log(late)) / 5) < 1e-12);
    // The four after three days are one group, the one after thirty days another.
    QVERIFY(std::abs(m.rmseBins - std::sqrt((4 * std::pow(soon - 0.75, 2) + std::pow(late - 1, 2)) / 5)) < 1e-12);
    // From day 8 on: the answers on days 13, 8 and 30.
    QCOMPARE(measure(log, defaultParameters(), 8).answers, 3);
}

void tst_MemoryFit::holdsOutTheNewestFifth()
{
    const QVector<ReviewHistory> log = pupilLog(someonesParameters(1), 3000, 2);
    const int from = heldOutFrom(log);
    const int all = measure(log, defaultParameters()).answers;
    // Whole days: at least a fifth from that day on, less than a fifth after it.
    QVERIFY(measure(log, defaultParameters(), from).answers >= all * HeldOutShare);
    QVERIFY(measure(log, defaultParameters(), from + 1).answers < all * HeldOutShare);
    // Every held-out day is newer than every day the fit learns from.
    const FitResult r = fitParameters(log, defaultParameters());
    QCOMPARE(r.heldOutFrom, from);
    QCOMPARE(r.before.answers, measure(log, defaultParameters(), from).answers);
}

void tst_MemoryFit::reportsProgressAndCancels()
{
    const QVector<ReviewHistory> log = pupilLog(someonesParameters(8), 2000, 9);

    QVector<double> shares;
    FitOptions options;
    options.progress = [&](double share) { shares.append(share); };
    QCOMPARE(fitParameters(log, defaultParameters(), options).outcome, FitOutcome::Fitted);
    QVERIFY(shares.size() > 2);
    QVERIFY(std::is_sorted(shares.cbegin(), shares.cend()));
    QVERIFY(shares.first() > 0);
    QCOMPARE(shares.last(), 1.0);

    // Cancelled from within the progress report, as a window's "Abbrechen" would.
    std::atomic<bool> cancel = false;
    int calls = 0;
    options.cancel = &cancel;
    options.progress = [&](double) {
        if (++calls == 3)
            cancel = true;
    };
    const FitResult r = fitParameters(log, defaultParameters(), options);
    QCOMPARE(r.outcome, FitOutcome::Cancelled);
    QCOMPARE(calls, 3);
    QCOMPARE(r.parameters, defaultParameters());
    QVERIFY(!r.improves());
}

QTEST_GUILESS_MAIN(tst_MemoryFit)
#include "tst_memoryfit.moc"
