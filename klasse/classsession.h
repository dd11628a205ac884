#pragma once
#include "services/classaccount.h"
#include "services/classsync.h"

#include <QString>

#include <functional>
#include <optional>

// The pupil's sync as the windows run it: on a thread of its own, so that the
// program stays usable while the server answers, one at a time. The password typed
// in this run is kept in memory only; otherwise the keyring's is used.
namespace classsession {

struct Outcome {
    bool done = false;   // everything fetched and sent
    bool skipped = false; // no class chosen or no password known: nothing tried
    QString message;     // German: what happened, or why not
    klasse::SyncReport report;
};

void setSessionPassword(const klasse::Account &account, const QString &password);
std::optional<QString> sessionPassword(const klasse::Account &account);

// Starts a sync; `done` runs on the windows' thread when it has ended. False (and
// nothing started) while another one runs. Without a password the keyring is asked
// on the worker thread; none there ends it as skipped.
bool synchronize(const klasse::Account &account, const std::optional<QString> &password,
                 std::function<void(const Outcome &)> done, int timeoutMs = 30000);
bool running();

// The automatic ones, when the program starts, after each round and when it ends:
// silent, and only when a class is chosen.
void synchronizeQuietly();
// A last sync before the program ends, each request given at most `timeoutMs`.
void synchronizeBeforeExit(int timeoutMs = 5000);
// The last automatic sync's outcome, for the class window.
QString lastQuietOutcome();

// Installs the hook the Lernkartei calls after each round.
void install();

} // namespace classsession
