/*
 * Turns judged answers into grades, holds the default parameters and the range of each, and plans
 * cards with the shared formulas over plain doubles. MemoryModel clips its parameters once when
 * built and keeps them in m_w. Each of its methods then builds a Formulas over m_w for that call,
 * and only m_factor is kept, for interval. intervalAfter works out the rest of all three grades so
 * that a better grade never comes back sooner.
 */
#include "drill/memorymodel.h"
#include "drill/explanation.h"
#include "drill/memoryformulas.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace drill {

Grade gradeOf(bool right, bool exact)
{
    if (!right)
        return Grade::Again;
    return exact ? Grade::Good : Grade::Hard;
}

Grade gradeOf(const QVector<Judgement> &fields)
{
    Grade worst = Grade::Good;
    // std::min works on grades because Again (1) < Hard (2) < Good (3); an empty list of fields
    // gives Good.
    for (const Judgement &j : fields)
        worst = std::min(worst, gradeOf(j.right, j.exact));
    return worst;
}

const Parameters &defaultParameters()
{
    static const Parameters w = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                 0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return w;
}

const std::array<ParameterBound, ParameterCount> &parameterBounds()
{
    // The first four are the stabilities after a first answer of each grade.
    static const std::array<ParameterBound, ParameterCount> bounds = {{
        {MinimumStability, 100}, {MinimumStability, 100}, {MinimumStability, 100}, {MinimumStability, 100},
        {1, 10}, {0.001, 4}, {0.001, 4}, {0.001, 0.75},
        {0, 4.5}, {0, 0.8}, {0.001, 3.5},
        {0.001, 5}, {0.001, 0.25}, {0.001, 0.9}, {0, 4},
        {0, 1}, {1, 6},
        {0, 2}, {0, 2}, {0, 0.8},
        {0.1, 0.8},
    }};
    return bounds;
}

Parameters clippedParameters(Parameters parameters)
{
    const auto &bounds = parameterBounds();
    for (int i = 0; i < ParameterCount; ++i)
        parameters[i] = std::isfinite(parameters[i]) ? qBound(bounds[i].lower, parameters[i], bounds[i].upper)
                                                     : defaultParameters()[i];
    return parameters;
}

MemoryModel::MemoryModel(const Parameters &parameters)
    : m_w(clippedParameters(parameters)), m_factor(formulas::Formulas<double>(m_w.data()).factor())
{
}

double MemoryModel::recall(double elapsedDays, double stability) const
{
    return formulas::Formulas<double>(m_w.data()).recall(elapsedDays, stability);
}

MemoryState MemoryModel::next(const MemoryState &before, int elapsedDays, Grade grade) const
{
    const formulas::Formulas<double> f(m_w.data());
    // A state never set starts from the first answer, and elapsedDays plays no part.
    const formulas::State<double> s = before.isSet() ? f.next({before.stability, before.difficulty}, elapsedDays, grade)
                                                     : f.first(grade);
    return {s.stability, s.difficulty};
}

double MemoryModel::initialDifficulty(Grade grade) const
{
    return formulas::Formulas<double>(m_w.data()).first(grade).difficulty;
}

int MemoryModel::interval(double stability, double goal) const
{
    // Recall falls as (1 + factor·t/S)^-w20; solved for the t at which it reaches the goal.
    const double days = stability / m_factor * (std::pow(goal, -1.0 / m_w[20]) - 1.0);
    return int(qBound(1.0, std::round(days), double(MaximumInterval)));
}

int MemoryModel::intervalAfter(const MemoryState &before, int elapsedDays, Grade grade, double goal) const
{
    const auto days = [&](Grade g) { return interval(next(before, elapsedDays, g).stability, goal); };
    const int hardAlone = days(Grade::Hard);
    // Example: Again 3, Hard 3, Good 2 days become again 3, hard 4 and good 5.
    const int again = std::min(days(Grade::Again), hardAlone);
    const int hard = std::max(hardAlone, again + 1);
    const int good = std::max(days(Grade::Good), hard + 1);
    const int chosen = grade == Grade::Again ? again : grade == Grade::Hard ? hard : good;
    // The order may push a right answer past the longest rest; the longest rest wins.
    return std::min(chosen, MaximumInterval);
}

} // namespace drill
