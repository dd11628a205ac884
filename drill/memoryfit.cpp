#include "drill/memoryfit.h"
#include "drill/memoryformulas.h"

#include <QHash>

#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace drill {

namespace {

// A number with its derivatives by all 21 parameters (forward mode): the fit's
// gradient comes out of the same formulas that plan the cards.
struct Dual {
    double v = 0;
    std::array<double, ParameterCount> d{};

    Dual() = default;
    Dual(double value) : v(value) {}
    static Dual variable(double value, int index)
    {
        Dual x(value);
        x.d[index] = 1;
        return x;
    }
};

double valueOf(const Dual &x) { return x.v; }

Dual combine(const Dual &a, const Dual &b, double value, double da, double db)
{
    Dual r(value);
    for (int i = 0; i < ParameterCount; ++i)
        r.d[i] = da * a.d[i] + db * b.d[i];
    return r;
}

Dual scaled(const Dual &a, double value, double da)
{
    Dual r(value);
    for (int i = 0; i < ParameterCount; ++i)
        r.d[i] = da * a.d[i];
    return r;
}

Dual operator+(const Dual &a, const Dual &b) { return combine(a, b, a.v + b.v, 1, 1); }
Dual operator-(const Dual &a, const Dual &b) { return combine(a, b, a.v - b.v, 1, -1); }
Dual operator*(const Dual &a, const Dual &b) { return combine(a, b, a.v * b.v, b.v, a.v); }
Dual operator/(const Dual &a, const Dual &b) { return combine(a, b, a.v / b.v, 1 / b.v, -a.v / (b.v * b.v)); }
Dual operator+(const Dual &a, double b) { return scaled(a, a.v + b, 1); }
Dual operator+(double a, const Dual &b) { return scaled(b, a + b.v, 1); }
Dual operator-(const Dual &a, double b) { return scaled(a, a.v - b, 1); }
Dual operator-(double a, const Dual &b) { return scaled(b, a - b.v, -1); }
Dual operator-(const Dual &a) { return scaled(a, -a.v, -1); }
Dual operator*(const Dual &a, double b) { return scaled(a, a.v * b, b); }
Dual operator*(double a, const Dual &b) { return scaled(b, a * b.v, a); }
Dual operator/(const Dual &a, double b) { return scaled(a, a.v / b, 1 / b); }
Dual exp(const Dual &a)
{
    const double e = std::exp(a.v);
    return scaled(a, e, e);
}
Dual log(const Dual &a) { return scaled(a, std::log(a.v), 1 / a.v); }

// How far the parameters of learners spread around the defaults (one standard
// deviation each), as measured over the open benchmark's collections.
constexpr std::array<double, ParameterCount> ParameterSpread = {
    6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6, 0.12, 0.39, 0.18, 0.33,
    0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27};

// Predicted recall is kept off 0 and 1, so that one surprise cannot weigh without end.
constexpr double RecallFloor = 1e-4;

template <class T> T answerLoss(const T &recall, bool right)
{
    using std::log;
    const T p = formulas::bounded(recall, RecallFloor, 1 - RecallFloor);
    return right ? -log(p) : -log(1.0 - p);
}

// Walks a card's history: calls `scored(index, elapsed, recall)` for every answer
// that the history before it predicts. Answers on a day already seen are skipped,
// as they never plan a card.
template <class T, class Scored>
void walk(const formulas::Formulas<T> &f, const ReviewHistory &history, int untilDay, Scored &&scored)
{
    if (history.isEmpty() || history.first().day >= untilDay)
        return;
    formulas::State<T> state = f.first(history.first().grade);
    int lastDay = history.first().day;
    for (qsizetype i = 1; i < history.size(); ++i) {
        const Review &r = history[i];
        if (r.day >= untilDay)
            break;
        const int elapsed = r.day - lastDay;
        if (elapsed <= 0)
            continue;
        const T recall = f.recall(elapsed, state.stability);
        scored(i, elapsed, recall);
        state = f.nextWithRecall(state, recall, r.grade);
        lastDay = r.day;
    }
}

// The group of an answer for RMSE (bins), on the open benchmark's logarithmic scales.
// `answered` counts the card's predicted answers up to this one.
quint64 binOf(int elapsed, int answered, int lapses)
{
    const auto scale = [](double x, double base, double times) {
        return quint64(std::llround(times * std::pow(base, std::floor(std::log(x) / std::log(base)))));
    };
    const quint64 days = scale(elapsed, 3.62, 248);
    const quint64 length = scale(answered + 1, 1.89, 1.99);
    const quint64 lapse = lapses == 0 ? 0 : scale(lapses, 1.73, 1.65);
    return (days << 32) | (length << 16) | lapse;
}

struct Objective {
    const QVector<ReviewHistory> *histories;
    int untilDay;
    int answers;
    nlopt_opt optimiser;
    const FitOptions *options;
    int evaluations = 0;
    int maxEvaluations;
};

double objective(unsigned n, const double *x, double *gradient, void *data)
{
    auto &o = *static_cast<Objective *>(data);
    const auto cancelled = [&] { return o.options->cancel && o.options->cancel->load(); };
    // The optimiser may ask once more before it sees the stop; that costs nothing.
    if (cancelled()) {
        nlopt_force_stop(o.optimiser);
        if (gradient)
            std::fill(gradient, gradient + n, 0.0);
        return std::numeric_limits<double>::infinity();
    }
    std::array<Dual, ParameterCount> w;
    for (unsigned i = 0; i < n; ++i)
        w[i] = Dual::variable(x[i], int(i));
    const formulas::Formulas<Dual> f(w.data());
    Dual total;
    for (const ReviewHistory &h : *o.histories)
        walk(f, h, o.untilDay, [&](qsizetype i, int, const Dual &recall) {
            total = total + answerLoss(recall, h[i].grade != Grade::Again);
        });
    const double mean = o.answers > 0 ? 1.0 / o.answers : 0;
    // A pupil's few hundred answers say little about some parameters: each is held
    // towards the defaults by how far learners are known to spread around them, and
    // the less the more answers speak for the pupil.
    double prior = 0;
    for (unsigned i = 0; i < n; ++i) {
        const double z = (x[i] - defaultParameters()[i]) / ParameterSpread[i];
        prior += z * z;
        if (gradient)
            gradient[i] = total.d[i] * mean + 2 * z / ParameterSpread[i] * mean;
    }

    ++o.evaluations;
    if (o.options->progress)
        o.options->progress(std::min(1.0, double(o.evaluations) / o.maxEvaluations));
    if (cancelled())
        nlopt_force_stop(o.optimiser);
    return (total.v + prior) * mean;
}

int countPredicted(const QVector<ReviewHistory> &histories, int untilDay)
{
    const Parameters &w = defaultParameters();
    const formulas::Formulas<double> f(w.data());
    int n = 0;
    for (const ReviewHistory &h : histories)
        walk(f, h, untilDay, [&](qsizetype, int, double) { ++n; });
    return n;
}

} // namespace

int heldOutFrom(const QVector<ReviewHistory> &histories)
{
    std::vector<int> days;
    for (const ReviewHistory &h : histories)
        for (qsizetype i = 1; i < h.size(); ++i)
            if (h[i].day > h[i - 1].day)
                days.push_back(h[i].day);
    if (days.empty())
        return std::numeric_limits<int>::max();
    const auto held = qsizetype(std::ceil(double(days.size()) * HeldOutShare));
    const auto first = days.end() - std::max<qsizetype>(held, 1);
    std::nth_element(days.begin(), first, days.end());
    return *first;
}

FitMeasures measure(const QVector<ReviewHistory> &histories, const Parameters &parameters, int fromDay)
{
    const Parameters w = clippedParameters(parameters);
    const formulas::Formulas<double> f(w.data());
    struct Bin {
        double predicted = 0;
        double actual = 0;
        int count = 0;
    };
    QHash<quint64, Bin> bins;
    FitMeasures m;
    double loss = 0;
    for (const ReviewHistory &h : histories) {
        int answered = 0, lapses = 0;
        walk(f, h, std::numeric_limits<int>::max(), [&](qsizetype i, int elapsed, double recall) {
            const bool right = h[i].grade != Grade::Again;
            ++answered;
            if (h[i].day >= fromDay) {
                loss += answerLoss(recall, right);
                Bin &b = bins[binOf(elapsed, answered, lapses)];
                b.predicted += recall;
                b.actual += right ? 1 : 0;
                ++b.count;
                ++m.answers;
            }
            if (!right)
                ++lapses;
        });
    }
    if (m.answers == 0)
        return m;
    m.logLoss = loss / m.answers;
    double squares = 0;
    for (const Bin &b : std::as_const(bins)) {
        const double difference = (b.predicted - b.actual) / b.count;
        squares += difference * difference * b.count;
    }
    m.rmseBins = std::sqrt(squares / m.answers);
    return m;
}

FitResult fitParameters(const QVector<ReviewHistory> &histories, const Parameters &current, const FitOptions &options)
{
    FitResult result;
    result.parameters = clippedParameters(current);
    for (const ReviewHistory &h : histories)
        result.answers += int(h.size());
    if (result.answers < MinimumFitAnswers)
        return result;
    result.heldOutFrom = heldOutFrom(histories);
    result.before = measure(histories, result.parameters, result.heldOutFrom);
    result.after = result.before;
    if (options.cancel && options.cancel->load()) {
        result.outcome = FitOutcome::Cancelled;
        return result;
    }

    Objective o{&histories, result.heldOutFrom, countPredicted(histories, result.heldOutFrom), nullptr, &options, 0, 1000};
    nlopt_opt optimiser = nlopt_create(NLOPT_LD_LBFGS, ParameterCount);
    o.optimiser = optimiser;
    std::array<double, ParameterCount> lower, upper;
    for (int i = 0; i < ParameterCount; ++i) {
        lower[i] = parameterBounds()[i].lower;
        upper[i] = parameterBounds()[i].upper;
    }
    nlopt_set_lower_bounds(optimiser, lower.data());
    nlopt_set_upper_bounds(optimiser, upper.data());
    nlopt_set_min_objective(optimiser, objective, &o);
    nlopt_set_ftol_rel(optimiser, 1e-9);
    nlopt_set_maxeval(optimiser, o.maxEvaluations);
    Parameters x = result.parameters;
    double loss = 0;
    const nlopt_result outcome = nlopt_optimize(optimiser, x.data(), &loss);
    nlopt_destroy(optimiser);

    if (outcome == NLOPT_FORCED_STOP || (options.cancel && options.cancel->load())) {
        result.outcome = FitOutcome::Cancelled;
        return result;
    }
    // A failure of the optimiser (a roundoff stop among them) still leaves its best
    // point so far in x, within the bounds; the held-out answers judge it like any.
    result.outcome = FitOutcome::Fitted;
    result.parameters = clippedParameters(x);
    result.after = measure(histories, result.parameters, result.heldOutFrom);
    if (options.progress)
        options.progress(1.0);
    return result;
}

} // namespace drill
