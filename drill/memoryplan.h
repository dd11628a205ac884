#pragma once
#include "drill/memorymodel.h"

#include <QDate>

#include <memory>

// When a card comes back, under either "Zeitplan": the memory model, which gives each
// card the days it needs for the chosen "Behalten-Ziel", or the fixed boxes (1, 2, 4,
// 8, 16, 32 days). Both keep the card's memory up to date, so that a pupil can switch
// between them at any time and the model still knows every word. The pupil sees boxes
// ("Fach") either way: under the model a card's Fach follows from its interval.
//
// Days are the pupil's own calendar days. Only the first answer of a card on a day
// plans it; the repeats of a round that day leave the plan alone.
namespace drill {

// What a card keeps between days.
struct CardMemory {
    int box = 0;             // its Fach, 1 … 6; 0 for a card never asked
    QDate due;               // the day it is asked again
    QDate last;              // the day of the answer that planned it
    double stability = 0;    // the model's memory; 0 for a card never planned by it
    double difficulty = 0;
    MemoryState memory() const { return {stability, difficulty}; }
};

// The Fach of a card resting `intervalDays`: 1 for one day, 2 for 2–3, 3 for 4–7,
// 4 for 8–15, 5 for 16–31, 6 for 32 and more.
int fachOf(int intervalDays);

// A card of the fixed boxes, in `box` and due on `due`, as the model takes it over:
// the stability whose interval at the 90 % goal is the box's rest, the difficulty of
// a word first known at once, and its due day kept, so that nothing comes earlier or
// later because of the change. A box of 0 is a card never asked, left as it is.
// KVTML grades are boxes and come over the same way.
CardMemory carriedOver(int box, const QDate &due, const MemoryModel &model);

// "Klassenarbeit am …": until the test day the goal is raised to TestGoal (a higher
// goal stays), and a card that would come back on the test day or later is asked the
// day before it instead, though never before tomorrow. From the test day on the normal
// goal and plan hold again.
inline constexpr double TestGoal = 0.95;
double goalOn(double goal, const QDate &today, const QDate &testDay);
QDate dueBeforeTest(const QDate &due, const QDate &today, const QDate &testDay);

enum class PlanKind { MemoryModel, FixedBoxes };

struct PlanSettings {
    PlanKind kind = PlanKind::MemoryModel;
    double goal = DefaultGoal;                 // kept within MinimumGoal … MaximumGoal
    Parameters parameters = defaultParameters(); // the pupil's own once fitted
    QDate testDay;                             // the file's test; none when invalid
};

struct Planned {
    CardMemory card;
    bool planned = false; // false: a repeat of the day, the card as it was
};

// One plan for a file and direction; the caller asks it once per answer and does not
// care which kind it is. Safe to use from several threads at once.
class Plan {
public:
    virtual ~Plan();

    const MemoryModel &model() const { return m_model; }
    const PlanSettings &settings() const { return m_settings; }

    // The card after its answer of `grade` on `today`: its new memory, due day and
    // Fach. A card already planned today (or, after the clock went back, later) stays
    // as it is. A card of the fixed boxes without a memory yet is first carried over.
    Planned answer(const CardMemory &card, Grade grade, const QDate &today) const;

    // The probability that the card is recalled on `day` (0 for a card never planned).
    double recallOn(const CardMemory &card, const QDate &day) const;

protected:
    explicit Plan(const PlanSettings &settings);

    struct Rest {
        int box;
        int days;
    };
    // The Fach and days of rest after an answer on `today`, `elapsedDays` after the
    // last one, before the test rule moves the day.
    virtual Rest rest(const CardMemory &before, const QDate &today, int elapsedDays, Grade grade,
                      double goal) const = 0;

private:
    PlanSettings m_settings;
    MemoryModel m_model;
};

std::unique_ptr<Plan> makePlan(const PlanSettings &settings);

} // namespace drill
