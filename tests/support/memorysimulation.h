#pragma once
#include "drill/memoryfit.h"
#include "drill/memoryplan.h"
#include "drill/pupilmodel.h"

#include <QDate>

#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// Simulated pupils for the memory model's tests and benchmarks. A pupil's memory is
// the model itself with parameters of his own: asked a word, he answers right with
// the probability his memory gives, and his memory changes as the model says. The
// plan under test only sees his answers, as the program does.
namespace memorysimulation {

// Parameters drawn around `centre`: each multiplied by a log-normal factor of the
// given spread, then kept within the model's bounds.
inline drill::Parameters parametersAround(const drill::Parameters &centre, double spread, std::mt19937 &random)
{
    std::normal_distribution<double> normal(0, spread);
    drill::Parameters p = centre;
    for (double &w : p)
        w *= std::exp(normal(random));
    return drill::clippedParameters(p);
}

struct Options {
    int words = 500;
    int days = 365;
    int newPerDay = 20;
    double practiceShare = 1.0;  // the share of days the pupil practises at all
    double firstRight = 0.6;     // a new word's first answer is right this often
    double toleranceShare = 0.1; // a right answer is accepted only through a tolerance this often
    int stopAfterAnswers = INT_MAX;
    // The pupil's own monthly fit, as the program runs it: once his log holds enough
    // first answers, and again each time the last fit is a month old, the plan is
    // fitted to his answers so far and takes the new parameters when they predict his
    // newest answers better in both measures.
    bool monthlyFit = false;
};

struct Outcome {
    QVector<drill::ReviewHistory> log; // each word's first answers of a day
    int answers = 0;      // first answers of a day, each word's very first among them
    int reviews = 0;      // those of them to a word answered on an earlier day
    int rightReviews = 0;
    int repeats = 0;      // wrong answers, each asked once more before the round ends
    // What the pupil knows: his recall of every word he has met, summed over the words
    // and the days (taken each morning, before the day's practice).
    double recallSum = 0;
    qint64 recallCount = 0;
    int fits = 0;         // monthly fits run
    int keptFits = 0;     // of them, those whose parameters the plan took
};

inline Outcome simulate(const drill::Plan &startPlan, const drill::Parameters &memory, const Options &options,
                        std::mt19937 &random)
{
    const drill::Plan *planNow = &startPlan;
    std::unique_ptr<drill::Plan> fitted;
    std::optional<QDate> lastFit;
    const drill::MemoryModel truth(memory);
    std::uniform_real_distribution<double> chance(0, 1);
    struct Word {
        drill::CardMemory card;
        drill::MemoryState mind;
        int lastDay = 0;
    };
    std::vector<Word> words(options.words);
    Outcome out;
    out.log.resize(options.words);
    const QDate start(2025, 9, 1);
    int introduced = 0;

    const auto answer = [&](int w, int day) {
        Word &word = words[w];
        const bool first = !word.mind.isSet();
        const double recall = first ? options.firstRight : truth.recall(day - word.lastDay, word.mind.stability);
        const bool right = chance(random) < recall;
        const drill::Grade grade = !right ? drill::Grade::Again
                                   : chance(random) < options.toleranceShare ? drill::Grade::Hard
                                                                             : drill::Grade::Good;
        word.mind = truth.next(word.mind, day - word.lastDay, grade);
        word.lastDay = day;
        word.card = planNow->answer(word.card, grade, start.addDays(day)).card;
        out.log[w].append({int(start.addDays(day).toJulianDay()), grade});
        ++out.answers;
        if (!first) {
            ++out.reviews;
            out.rightReviews += right ? 1 : 0;
        }
        out.repeats += right ? 0 : 1;
    };

    for (int day = 0; day < options.days && out.answers < options.stopAfterAnswers; ++day) {
        for (int w = 0; w < introduced; ++w) {
            out.recallSum += truth.recall(day - words[w].lastDay, words[w].mind.stability);
            ++out.recallCount;
        }
        if (chance(random) >= options.practiceShare)
            continue;
        const QDate today = start.addDays(day);
        if (options.monthlyFit && drill::fitDue(lastFit, today, out.answers)) {
            lastFit = today;
            const drill::FitResult r =
                drill::fitParameters(out.log.mid(0, introduced), planNow->settings().parameters);
            ++out.fits;
            if (r.improves()) {
                drill::PlanSettings settings = planNow->settings();
                settings.parameters = r.parameters;
                fitted = drill::makePlan(settings);
                planNow = fitted.get();
                ++out.keptFits;
            }
        }
        for (int w = 0; w < introduced && out.answers < options.stopAfterAnswers; ++w)
            if (words[w].card.due <= today)
                answer(w, day);
        for (int n = 0; n < options.newPerDay && introduced < options.words && out.answers < options.stopAfterAnswers; ++n)
            answer(introduced++, day);
    }
    out.log.resize(introduced);
    return out;
}

} // namespace memorysimulation
