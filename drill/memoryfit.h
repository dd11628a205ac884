#pragma once
#include "drill/memorymodel.h"

#include <QVector>

#include <atomic>
#include <functional>
#include <limits>

// Fitting the memory model to one pupil: the 21 parameters that best predict his own
// first answers, found by minimising the log loss of the predicted recall. The newest
// part of his answers is held out of the fit and judges it: the caller keeps the new
// parameters only when they predict that part better than the old ones did.
namespace drill {

// One first answer of a card on a day.
struct Review {
    int day = 0; // a day number, such as QDate::toJulianDay()
    Grade grade = Grade::Good;
};
// A card's first answers of each day, oldest first.
using ReviewHistory = QVector<Review>;

// Fewer first answers than this say too little about a pupil to fit 21 parameters.
inline constexpr int MinimumFitAnswers = 400;
// The newest share of the answers that is held out of the fit to judge it.
inline constexpr double HeldOutShare = 0.2;

// How well a parameter set predicts answers. An answer is predicted when its card
// was answered on an earlier day; a card's very first answer has nothing to predict
// it from and counts nowhere.
struct FitMeasures {
    double logLoss = 0;
    // RMSE (bins): the answers grouped by days since the last answer, by how many
    // answers the card had and by its lapses (each on a logarithmic scale), and the
    // count-weighted root mean square of predicted minus actual recall over the groups.
    double rmseBins = 0;
    int answers = 0;
};

// The day from which answers are held out: the newest HeldOutShare of the predicted
// answers, taken in whole days, so that at least that share is held out.
int heldOutFrom(const QVector<ReviewHistory> &histories);

// The measures of `parameters` over the answers from `fromDay` on (all by default),
// each predicted from its card's whole history before it.
FitMeasures measure(const QVector<ReviewHistory> &histories, const Parameters &parameters,
                    int fromDay = std::numeric_limits<int>::min());

struct FitOptions {
    // Called from the fitting thread with the share done, 0 … 1.
    std::function<void(double)> progress;
    // Set by the caller (or from within `progress`) to stop the fit early.
    const std::atomic<bool> *cancel = nullptr;
};

enum class FitOutcome { Fitted, TooFewAnswers, Cancelled };

struct FitResult {
    FitOutcome outcome = FitOutcome::TooFewAnswers;
    Parameters parameters{}; // the fitted ones; the old ones unless Fitted
    int answers = 0;         // first answers in the histories
    int heldOutFrom = 0;     // the first day held out
    FitMeasures before;      // the old parameters on the held-out answers
    FitMeasures after;       // the fitted ones on the same answers
    // Whether the fitted parameters are worth keeping: both measures lower.
    bool improves() const
    {
        return outcome == FitOutcome::Fitted && after.logLoss < before.logLoss && after.rmseBins < before.rmseBins;
    }
};

// Fits the parameters to the answers before the held-out days, starting from
// `current`. Runs on the calling thread, which may be any; needs no Qt event loop.
FitResult fitParameters(const QVector<ReviewHistory> &histories, const Parameters &current,
                        const FitOptions &options = {});

} // namespace drill
