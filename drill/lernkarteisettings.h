#pragma once
#include "drill/explanation.h"
#include "drill/memoryplan.h"

// the Lernkartei's settings, kept per user.
namespace drill {

struct Settings {
    int newPerDay = 10;           // cards never asked that a day's rounds take in
    bool speakAfterAnswer = false; // read the French side aloud after every answer
    Tolerances tolerances;
    PlanKind plan = PlanKind::MemoryModel; // "Zeitplan"
    double goal = DefaultGoal;             // "Behalten-Ziel", MinimumGoal … MaximumGoal
};

inline constexpr int MaxNewPerDay = 999;

Settings loadSettings();
void saveSettings(const Settings &settings);

} // namespace drill
