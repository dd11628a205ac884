// The memory model against the fixed boxes on simulated pupils, and the time of a fit.
//
// A year of 100 pupils, 500 words each, 20 new words on every day until all are in.
// Each pupil's memory is the model with parameters of his own, each default
// multiplied by a log-normal factor of spread 0.3. Asked a word he knew before, he
// answers right with the probability his memory gives; a new word's first answer is
// right six times in ten (the Lernkartei asks new words without showing them first),
// and a tenth of the right answers differ only in what a tolerance allows (Hard).
// The plans see his answers alone and plan with the default parameters, as for a
// pupil not yet fitted; one row shows the pupil's own parameters, as a perfect fit
// would give them, and two rows the program as the pupil has it: the defaults until
// his own monthly fit (from his log so far, once it holds 400 first answers, and
// again each time the last fit is 30 days old) gives parameters that predict his
// newest answers better in both measures. Every plan meets the same pupils with the
// same luck. The right-rate at review never counts a word's very first answer: that
// one is no review, and the same for every plan.
//
// Printed per plan: answers per word and year (first answers of a day, each word's
// very first among them), the right-rate at review (answers to a word answered on an
// earlier day), and minutes a day at 30 s an answer, the time the program reckons
// with before a pupil has his own, with each wrong answer asked once more in its
// round. Target: at the same right-rate, at least 20 % fewer answers than the fixed
// boxes. The right-rate is what the pupils in fact reach, not the goal: the goal is
// a prediction, and answers a day after a lapse come below it; so the target's rows
// ("SameRightRate", "SameKnown") search the goal at which the model's pupils are
// right as often (know as much) as the fixed boxes', and carry the verdict as
// "target met". The rows with the goal merely set to the boxes' right-rate are for
// comparison; they make no claim.
// "known %" is what the pupils know: the mean recall of every word met, each
// morning of the year. The right-rate at review counts an easy word each time it is
// asked, so a plan that asks easy words often looks better by it than the pupil is;
// the "SameKnown" rows compare the plans at the same knowledge instead, with the
// target's verdict as "target met".
#include "drill/memoryfit.h"
#include "drill/memoryplan.h"
#include "support/memorysimulation.h"

#include "benchmain.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

const BenchApplication benchApplication = BenchApplication::Core;

namespace {
constexpr int Pupils = 100;
constexpr int Words = 500;
constexpr int Days = 365;
constexpr int NewPerDay = 20;
constexpr double SecondsPerAnswer = 30;

struct Year {
    double answersPerWord = 0;
    double rightRate = 0;
    double minutesPerDay = 0;
    double knownShare = 0;       // the mean recall of the words met, over every day
    double fitsPerPupil = 0;     // monthly fits run
    double keptFitsPerPupil = 0; // of them, kept
};

drill::Parameters pupil(int i)
{
    std::mt19937 random(1000 + i);
    return memorysimulation::parametersAround(drill::defaultParameters(), 0.3, random);
}

enum class ParameterSource {
    Defaults,    // planned with the defaults all year
    Own,         // planned with the pupil's own parameters, as a perfect fit would give them
    MonthlyFit,  // the defaults until the pupil's own monthly fit gives better ones
};

// The pupils are simulated on both cores: the fits take most of the time.
Year simulateYear(drill::PlanSettings settings, ParameterSource parameters = ParameterSource::Defaults)
{
    memorysimulation::Options options;
    options.words = Words;
    options.days = Days;
    options.newPerDay = NewPerDay;
    options.monthlyFit = parameters == ParameterSource::MonthlyFit;
    std::vector<memorysimulation::Outcome> outcomes(Pupils);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < Pupils; i = next++) {
            drill::PlanSettings own = settings;
            if (parameters == ParameterSource::Own)
                own.parameters = pupil(i);
            const auto plan = drill::makePlan(own);
            std::mt19937 luck(i);
            outcomes[i] = memorysimulation::simulate(*plan, pupil(i), options, luck);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::max(2u, std::min(4u, std::thread::hardware_concurrency())); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    qint64 answers = 0, reviews = 0, right = 0, repeats = 0, fits = 0, kept = 0, recallCount = 0;
    double recallSum = 0;
    for (const memorysimulation::Outcome &o : outcomes) {
        recallSum += o.recallSum;
        recallCount += o.recallCount;
        answers += o.answers;
        reviews += o.reviews;
        right += o.rightReviews;
        repeats += o.repeats;
        fits += o.fits;
        kept += o.keptFits;
    }
    Year y;
    y.answersPerWord = double(answers) / (Pupils * Words);
    y.rightRate = double(right) / double(reviews);
    y.minutesPerDay = double(answers + repeats) * SecondsPerAnswer / 60 / Pupils / Days;
    y.knownShare = recallSum / double(std::max<qint64>(recallCount, 1));
    y.fitsPerPupil = double(fits) / Pupils;
    y.keptFitsPerPupil = double(kept) / Pupils;
    return y;
}

drill::PlanSettings modelAt(double goal)
{
    drill::PlanSettings s;
    s.goal = goal;
    return s;
}

const Year &fixedBoxes()
{
    static const Year year = [] {
        drill::PlanSettings s;
        s.kind = drill::PlanKind::FixedBoxes;
        return simulateYear(s);
    }();
    return year;
}

// What two plans are compared at: the right-rate at review, or what the pupils know.
enum class Measure { RightRate, Known };
double measured(const Year &y, Measure m) { return m == Measure::RightRate ? y.rightRate : y.knownShare; }

// The goal at which the model's pupils are right as often as the fixed boxes' pupils
// (or know as much), found by halving the goal's range `steps` times; none when the
// highest goal does not reach it.
std::optional<double> goalOfSameRightRate(ParameterSource parameters = ParameterSource::Defaults, int steps = 12,
                                          Measure measure = Measure::RightRate)
{
    const double target = measured(fixedBoxes(), measure);
    double low = drill::MinimumGoal, high = drill::MaximumGoal;
    if (measured(simulateYear(modelAt(high), parameters), measure) < target)
        return std::nullopt;
    for (int step = 0; step < steps; ++step) {
        const double middle = (low + high) / 2;
        (measured(simulateYear(modelAt(middle), parameters), measure) < target ? low : high) = middle;
    }
    return high;
}

void report(benchmark::State &state, const Year &y)
{
    state.counters["answers/word/year"] = y.answersPerWord;
    state.counters["right at review %"] = 100 * y.rightRate;
    state.counters["minutes/day"] = y.minutesPerDay;
    state.counters["known %"] = 100 * y.knownShare;
    state.counters["answers vs fixed %"] = 100 * (y.answersPerWord / fixedBoxes().answersPerWord - 1);
}

void BM_YearFixedBoxes(benchmark::State &state)
{
    Year y;
    for (auto _ : state)
        y = fixedBoxes();
    report(state, y);
}

void BM_YearModelGoal90(benchmark::State &state)
{
    Year y;
    for (auto _ : state)
        y = simulateYear(modelAt(0.90));
    report(state, y);
}

double fixedRightRateGoal() { return qBound(drill::MinimumGoal, fixedBoxes().rightRate, drill::MaximumGoal); }

// The goal set to the right-rate the fixed boxes reached: the target's comparison.
void BM_YearModelGoalFixedRightRate(benchmark::State &state)
{
    Year y;
    for (auto _ : state)
        y = simulateYear(modelAt(fixedRightRateGoal()));
    state.counters["goal %"] = 100 * fixedRightRateGoal();
    report(state, y);
}

// The same with each pupil's own parameters.
void BM_YearModelOwnParametersGoalFixedRightRate(benchmark::State &state)
{
    Year y;
    for (auto _ : state)
        y = simulateYear(modelAt(fixedRightRateGoal()), ParameterSource::Own);
    state.counters["goal %"] = 100 * fixedRightRateGoal();
    report(state, y);
}

// The program as the pupil has it: the defaults until his own monthly fit, from his
// own log, gives parameters that predict his newest answers better.
void monthlyFitRow(benchmark::State &state, double goal)
{
    Year y;
    for (auto _ : state)
        y = simulateYear(modelAt(goal), ParameterSource::MonthlyFit);
    state.counters["goal %"] = 100 * goal;
    state.counters["fits/pupil"] = y.fitsPerPupil;
    state.counters["kept/pupil"] = y.keptFitsPerPupil;
    report(state, y);
}

void BM_YearModelGoal90MonthlyFit(benchmark::State &state) { monthlyFitRow(state, 0.90); }

void BM_YearModelGoalFixedRightRateMonthlyFit(benchmark::State &state)
{
    monthlyFitRow(state, fixedRightRateGoal());
}

// The same with the monthly fit. Each year with fits takes a minute and more, so the
// goal is halved to within a quarter of a percent only.
void BM_YearModelSameRightRateMonthlyFit(benchmark::State &state)
{
    Year y;
    std::optional<double> goal;
    for (auto _ : state) {
        goal = goalOfSameRightRate(ParameterSource::MonthlyFit, 6);
        if (goal)
            y = simulateYear(modelAt(*goal), ParameterSource::MonthlyFit);
    }
    if (!goal) {
        state.SkipWithError("the model's highest goal stays below the fixed boxes' right-rate");
        return;
    }
    state.counters["goal %"] = 100 * *goal;
    state.counters["fits/pupil"] = y.fitsPerPupil;
    state.counters["kept/pupil"] = y.keptFitsPerPupil;
    report(state, y);
    state.counters["target met"] = y.answersPerWord <= 0.8 * fixedBoxes().answersPerWord ? 1 : 0;
}

// The same with each pupil's own parameters: what a perfect fit could give.
void BM_YearModelOwnParametersSameRightRate(benchmark::State &state)
{
    Year y;
    std::optional<double> goal;
    for (auto _ : state) {
        goal = goalOfSameRightRate(ParameterSource::Own);
        if (goal)
            y = simulateYear(modelAt(*goal), ParameterSource::Own);
    }
    if (!goal) {
        state.SkipWithError("the model's highest goal stays below the fixed boxes' right-rate");
        return;
    }
    state.counters["goal %"] = 100 * *goal;
    report(state, y);
}

// The goal at which the pupils know as much as the fixed boxes' pupils: the mean
// recall of every word met, each morning of the year. The right-rate at review
// favours a plan that asks easy words often (each such review is an easy right
// answer); what the pupil knows does not care how often he was asked.
void sameKnownRow(benchmark::State &state, ParameterSource parameters, int steps)
{
    Year y;
    std::optional<double> goal;
    for (auto _ : state) {
        goal = goalOfSameRightRate(parameters, steps, Measure::Known);
        if (goal)
            y = simulateYear(modelAt(*goal), parameters);
    }
    if (!goal) {
        state.SkipWithError("the model's highest goal stays below what the fixed boxes' pupils know");
        return;
    }
    state.counters["goal %"] = 100 * *goal;
    report(state, y);
    // The target's verdict as a counter, so that the figures stay on the line.
    state.counters["target met"] = y.answersPerWord <= 0.8 * fixedBoxes().answersPerWord ? 1 : 0;
}

void BM_YearModelSameKnown(benchmark::State &state) { sameKnownRow(state, ParameterSource::Defaults, 12); }
void BM_YearModelSameKnownMonthlyFit(benchmark::State &state) { sameKnownRow(state, ParameterSource::MonthlyFit, 6); }

// The goal at which the right-rate at review is the fixed boxes' own.
void BM_YearModelSameRightRate(benchmark::State &state)
{
    Year y;
    std::optional<double> goal;
    for (auto _ : state) {
        goal = goalOfSameRightRate();
        if (goal)
            y = simulateYear(modelAt(*goal));
    }
    if (!goal) {
        state.SkipWithError("the model's highest goal stays below the fixed boxes' right-rate");
        return;
    }
    state.counters["goal %"] = 100 * *goal;
    report(state, y);
    state.counters["target met"] = y.answersPerWord <= 0.8 * fixedBoxes().answersPerWord ? 1 : 0;
}

// The fit of a pupil's 10,000 first answers (target: at most 5 s).
void BM_Fit10000Answers(benchmark::State &state)
{
    std::mt19937 random(42);
    memorysimulation::Options options;
    options.words = 5000;
    options.practiceShare = 0.8;
    options.stopAfterAnswers = 10000;
    const QVector<drill::ReviewHistory> log =
        memorysimulation::simulate(*drill::makePlan({}), pupil(0), options, random).log;
    drill::FitResult r;
    for (auto _ : state)
        r = drill::fitParameters(log, drill::defaultParameters());
    if (r.outcome != drill::FitOutcome::Fitted)
        state.SkipWithError("the fit did not run");
    state.counters["held-out log loss before"] = r.before.logLoss;
    state.counters["after"] = r.after.logLoss;
}
} // namespace

BENCHMARK(BM_YearFixedBoxes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelGoal90)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelGoalFixedRightRate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelOwnParametersGoalFixedRightRate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelSameRightRate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelOwnParametersSameRightRate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelGoal90MonthlyFit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelGoalFixedRightRateMonthlyFit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelSameRightRateMonthlyFit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelSameKnown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearModelSameKnownMonthlyFit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fit10000Answers)->Unit(benchmark::kMillisecond);
