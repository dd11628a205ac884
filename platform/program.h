#pragma once
#include <functional>

// Ends the program at once: no window runs its closing steps. Pending edits of the
// open record views are saved first; if one cannot be saved (its view has said why),
// the program stays so that nothing the pupil typed is lost.
// Returns false when the program stays.
bool endProgram();

// Ends the program even where a pending edit could not be saved: the system ends
// the session and will not wait.
void endProgramNow();

namespace ProgramTesting {
// Replaces the final exit, so that a test can see that the program would end.
void setExitHook(std::function<void()> hook);
}
