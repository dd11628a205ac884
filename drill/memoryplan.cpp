/*
 * Turns one answer into a card's next due day, Fach and memory. makePlan picks the subclass.
 * Plan::answer first carries a fixed-box card without memory over and leaves a repeat of the day
 * alone. It then raises the goal before a test and asks the subclass's rest() for Fach and days.
 * Under either kind it updates the memory through the model, and finally pulls the due day before
 * the test.
 */
#include "drill/memoryplan.h"
#include "drill/schedule.h"
#include "store/lernkarteistore.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>

namespace drill {

int fachOf(int intervalDays)
{
    // Each Fach holds twice the days of the one before: 1, 2–3, 4–7 … 32 and more.
    const int days = std::max(intervalDays, 1);
    // bit_width counts binary digits: 10 days (1010) gives Fach 4 and 40 days gives 6; 0 or fewer
    // days count as 1.
    return std::min(int(std::bit_width(unsigned(days))), lernkartei::LastBox);
}

CardMemory carriedOver(int box, const QDate &due, const MemoryModel &model)
{
    CardMemory card;
    if (box <= lernkartei::NewBox)
        return card;
    card.box = std::min(box, lernkartei::LastBox);
    const int days = restDays(card.box);
    card.due = due;
    // Setting last back by the rest makes the elapsed days at the due day equal to the stability.
    card.last = due.addDays(-days);
    // At the 90 % goal a card rests exactly its stability: that is what stability means.
    card.stability = days;
    card.difficulty = model.initialDifficulty(Grade::Good);
    return card;
}

double goalOn(double goal, const QDate &today, const QDate &testDay)
{
    // The raised goal holds only before the test day, and std::max keeps a higher goal of the
    // pupil's own.
    return testDay.isValid() && today < testDay ? std::max(goal, TestGoal) : goal;
}

QDate dueBeforeTest(const QDate &due, const QDate &today, const QDate &testDay)
{
    if (!testDay.isValid() || today >= testDay || due < testDay)
        return due;
    // Today the 10th, test the 15th, due the 20th gives the 14th; on the 14th it gives the 15th,
    // as tomorrow wins.
    return std::max(today.addDays(1), testDay.addDays(-1));
}

Plan::Plan(const PlanSettings &settings) : m_settings(settings), m_model(settings.parameters)
{
    m_settings.goal = qBound(MinimumGoal, settings.goal, MaximumGoal);
    m_settings.parameters = m_model.parameters();
}

Plan::~Plan() = default;

Planned Plan::answer(const CardMemory &card, Grade grade, const QDate &today) const
{
    CardMemory before = card;
    // A carried-over card keeps its due day, or is taken as due today when it has none.
    if (before.box > lernkartei::NewBox && before.stability <= 0)
        before = carriedOver(before.box, before.due.isValid() ? before.due : today, m_model);
    // A repeat of the day, or one after the clock went back, leaves the card untouched with
    // planned false.
    if (before.last.isValid() && before.last >= today)
        return {card, false};

    const int elapsed = before.last.isValid() ? int(before.last.daysTo(today)) : 0;
    const double goal = goalOn(m_settings.goal, today, m_settings.testDay);
    const Rest r = rest(before, today, elapsed, grade, goal);
    // The memory is updated from `before` under both kinds, so that switching to the model finds
    // it current.
    const MemoryState memory = m_model.next(before.memory(), elapsed, grade);

    CardMemory after;
    after.box = r.box;
    after.due = dueBeforeTest(today.addDays(r.days), today, m_settings.testDay);
    after.last = today;
    after.stability = memory.stability;
    after.difficulty = memory.difficulty;
    return {after, true};
}

double Plan::recallOn(const CardMemory &card, const QDate &day) const
{
    if (card.stability <= 0 || !card.last.isValid())
        return 0;
    // A day before the last answer counts as 0 days elapsed.
    return m_model.recall(std::max<qint64>(0, card.last.daysTo(day)), card.stability);
}

namespace {

class ModelPlan final : public Plan {
public:
    explicit ModelPlan(const PlanSettings &settings) : Plan(settings) {}

protected:
    Rest rest(const CardMemory &before, const QDate &, int elapsedDays, Grade grade, double goal) const override
    {
        const int days = model().intervalAfter(before.memory(), elapsedDays, grade, goal);
        return {fachOf(days), days};
    }
};

// Today's fixed plan as it always was: a right answer, exact or not, climbs a box.
class FixedBoxPlan final : public Plan {
public:
    explicit FixedBoxPlan(const PlanSettings &settings) : Plan(settings) {}

protected:
    Rest rest(const CardMemory &before, const QDate &today, int, Grade grade, double) const override
    {
        // The rest is the number of days from today to the placement's due day.
        const Placement p = place(before.box, grade != Grade::Again, today);
        return {p.box, int(today.daysTo(p.due))};
    }
};

} // namespace

std::unique_ptr<Plan> makePlan(const PlanSettings &settings)
{
    // Any kind other than FixedBoxes gets the model's plan.
    if (settings.kind == PlanKind::FixedBoxes)
        return std::make_unique<FixedBoxPlan>(settings);
    return std::make_unique<ModelPlan>(settings);
}

} // namespace drill
