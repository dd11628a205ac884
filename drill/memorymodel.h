#pragma once
#include <QVector>

#include <array>

// The memory model that plans each card: how well a pupil still knows a word after
// some days, and how that changes with every answer. The model is FSRS-6, the open
// model with its 21 published parameters; a card's memory is its stability (the days
// after which it is recalled with 90 %) and its difficulty (1 to 10).
//
// The pupil never grades himself: the program's judgement is the grade. A wrong
// answer is Again, one accepted only through a tolerance Hard, an exact one Good;
// Easy is never given.
namespace drill {

struct Judgement;

enum class Grade { Again = 1, Hard = 2, Good = 3 };

// The grade of one judged answer.
Grade gradeOf(bool right, bool exact);
// The grade of a card judged field by field (a conjugation group's six persons): the
// worst field decides, so one wrong person makes the whole group Again.
Grade gradeOf(const QVector<Judgement> &fields);

inline constexpr int ParameterCount = 21;
using Parameters = std::array<double, ParameterCount>;

// The published defaults, the parameters of a pupil whose own answers are not yet
// enough to fit them.
const Parameters &defaultParameters();

struct ParameterBound {
    double lower;
    double upper;
};
// The range each parameter is kept in, as the model's authors keep it (without
// same-day steps).
const std::array<ParameterBound, ParameterCount> &parameterBounds();
Parameters clippedParameters(Parameters parameters);

// The least and greatest stability the model allows, in days.
inline constexpr double MinimumStability = 0.001;
inline constexpr double MaximumStability = 36500;

// "Behalten-Ziel": the recall a card is planned for.
inline constexpr double MinimumGoal = 0.80;
inline constexpr double MaximumGoal = 0.97;
inline constexpr double DefaultGoal = 0.90;
// A card rests at most this many days, whatever its stability, so that a word
// learned once still comes back within the school year.
inline constexpr int MaximumInterval = 365;

struct MemoryState {
    double stability = 0; // days; 0 for a card never answered
    double difficulty = 0;
    bool isSet() const { return stability > 0; }
};

class MemoryModel {
public:
    // Parameters out of range are brought into it, as the reference does.
    explicit MemoryModel(const Parameters &parameters = defaultParameters());

    const Parameters &parameters() const { return m_w; }

    // The probability of recall after `elapsedDays` for a memory of `stability`.
    double recall(double elapsedDays, double stability) const;
    // The memory after an answer given `elapsedDays` after the one before; for a
    // state never set, the memory the first answer starts.
    MemoryState next(const MemoryState &before, int elapsedDays, Grade grade) const;
    // The difficulty a card starts with after a first answer of `grade`.
    double initialDifficulty(Grade grade) const;

    // Whole days until recall falls to `goal`, at least 1 and at most MaximumInterval.
    int interval(double stability, double goal) const;
    // The days a card rests after its answer of `grade`. The three grades keep their
    // order whatever the stabilities say: Hard rests at least a day longer than Again
    // would, Good at least a day longer than Hard, so that a better answer is never
    // asked again sooner.
    int intervalAfter(const MemoryState &before, int elapsedDays, Grade grade, double goal) const;

private:
    Parameters m_w;
    double m_factor;
};

} // namespace drill
