#pragma once
#include "drill/memorymodel.h"

#include <cmath>

// The model's formulas once, for any number type: plain doubles where a card is
// planned, numbers that carry their derivatives where the parameters are fitted.
// A number type T needs +, -, *, / with doubles and with itself, exp() and log()
// found by argument lookup, and valueOf() giving its plain value for comparisons.
namespace drill::formulas {

inline double valueOf(double x) { return x; }

template <class T> T atLeast(const T &x, double lower) { return valueOf(x) < lower ? T(lower) : x; }
template <class T> T atMost(const T &x, double upper) { return valueOf(x) > upper ? T(upper) : x; }
template <class T> T bounded(const T &x, double lower, double upper) { return atMost(atLeast(x, lower), upper); }
template <class T> T smaller(const T &a, const T &b) { return valueOf(b) < valueOf(a) ? b : a; }
template <class T> T power(const T &base, const T &exponent)
{
    using std::exp;
    using std::log;
    return exp(exponent * log(base));
}

template <class T> struct State {
    T stability;
    T difficulty;
};

// The formulas over one parameter set `w` (21 numbers).
template <class T> class Formulas {
public:
    explicit Formulas(const T *w) : w(w)
    {
        using std::exp;
        using std::log;
        // The curve's decay is -w20; the factor makes recall 90 % after one stability.
        m_factor = exp(std::log(0.9) / -w[20]) - 1.0;
        m_expW8 = exp(w[8]);
        m_easyDifficulty = rawInitialDifficulty(4);
    }

    const T &factor() const { return m_factor; }

    T recall(double elapsedDays, const T &stability) const
    {
        using std::exp;
        using std::log;
        return exp(-w[20] * log(1.0 + m_factor * elapsedDays / stability));
    }

    State<T> first(Grade grade) const
    {
        const int g = int(grade);
        return {atLeast(w[g - 1], 0.1), bounded(rawInitialDifficulty(g), 1.0, 10.0)};
    }

    State<T> next(const State<T> &s, double elapsedDays, Grade grade) const
    {
        return nextWithRecall(s, recall(elapsedDays, s.stability), grade);
    }

    State<T> nextWithRecall(const State<T> &s, const T &r, Grade grade) const
    {
        const int g = int(grade);
        T stability = grade == Grade::Again
                          // Without same-day steps a lapse never leaves the memory stronger than it was.
                          ? smaller(atLeast(s.stability, MinimumStability), forgetStability(s, r))
                          : recallStability(s, r, g);
        return {stability, nextDifficulty(s.difficulty, g)};
    }

private:
    const T *w;
    T m_factor;
    T m_expW8;
    T m_easyDifficulty;

    T rawInitialDifficulty(int g) const
    {
        using std::exp;
        return w[4] - exp(double(g - 1) * w[5]) + 1.0;
    }

    T nextDifficulty(const T &d, int g) const
    {
        // The change shrinks as the difficulty nears 10, and every answer pulls a
        // little back towards the difficulty of a word known at once.
        const T change = -w[6] * double(g - 3);
        const T damped = d + change * (10.0 - d) / 9.0;
        return bounded(w[7] * m_easyDifficulty + (1.0 - w[7]) * damped, 1.0, 10.0);
    }

    T recallStability(const State<T> &s, const T &r, int g) const
    {
        using std::exp;
        using std::log;
        T growth = m_expW8 * (11.0 - s.difficulty) * exp(-w[9] * log(s.stability)) * (exp((1.0 - r) * w[10]) - 1.0);
        if (g == int(Grade::Hard))
            growth = growth * w[15];
        return bounded(s.stability * (1.0 + growth), MinimumStability, MaximumStability);
    }

    T forgetStability(const State<T> &s, const T &r) const
    {
        using std::exp;
        using std::log;
        return bounded(w[11] * exp(-w[12] * log(s.difficulty)) * (power(s.stability + 1.0, w[13]) - 1.0) *
                           exp((1.0 - r) * w[14]),
                       MinimumStability, MaximumStability);
    }
};

} // namespace drill::formulas
