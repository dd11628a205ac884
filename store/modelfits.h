#pragma once
#include "store/database.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// The memory model's fits to the pupil's own answers, kept beside the word files:
// one table of our own, "Gedaechtnismodell", that no registry lists. One row per fit
// that ran to its end, whether its parameters were kept or not, so that the monthly
// fit knows when it last ran; the parameters the program plans with are those of the
// newest row that was kept. The table belongs to the pupil, not to a file: deleting
// or restoring a file leaves it alone.
namespace modelfits {

inline constexpr const char *Table = "Gedaechtnismodell";
inline constexpr int ParameterCount = 21;
using Parameters = std::array<double, ParameterCount>;

struct Fit {
    QDateTime at;          // when it ended, kept in UTC
    int answers = 0;       // first answers in the log it was fitted to
    int heldOut = 0;       // answers held out of the fit to judge it
    double logLossBefore = 0;
    double logLossAfter = 0;
    double rmseBefore = 0; // RMSE (bins)
    double rmseAfter = 0;
    bool kept = false;     // both measures came out lower: the program plans with them
    Parameters parameters{};
};

// The newest fit, kept or not; nothing while none was stored (or the table is not there).
std::optional<Fit> lastFit(const QString &path = databasePath());
// The parameters of the newest kept fit; nothing while no fit was kept.
std::optional<Parameters> keptParameters(const QString &path = databasePath());
// Stores a fit, making the table when it is not there yet. A database that cannot be
// written fails with its AppError, and nothing is stored.
void append(const Fit &fit, const QString &path = databasePath());

} // namespace modelfits
