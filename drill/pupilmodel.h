#pragma once
#include "drill/memoryfit.h"
#include "store/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <optional>

// The memory model of this pupil: the parameters his own answers gave it once a fit
// was kept, the defaults before; and the fit itself, from his answer log to the
// stored result.
namespace drill {

// The parameters every plan and estimate of this database uses.
Parameters pupilParameters(const QString &path = databasePath());

// Each card's first answers of a day from the answer log, oldest first, as the fit
// takes them. Stops early (and returns what it read) once `cancel` is set.
QVector<ReviewHistory> reviewHistories(const QString &path = databasePath(),
                                       const std::atomic<bool> *cancel = nullptr);
int answerCount(const QVector<ReviewHistory> &histories);

// The automatic fit runs at most once in this many days.
inline constexpr int FitIntervalDays = 30;

// Whether the monthly fit is due on `today`: the log holds enough first answers and
// the last fit (none: never) is at least FitIntervalDays old. A last fit dated after
// today was stored by a clock that was wrong, and does not hold the next one back.
bool fitDue(const std::optional<QDate> &lastFit, const QDate &today, int firstAnswers);

struct PupilFit {
    FitResult result;
    bool kept = false;   // the new parameters are the pupil's now
    bool stored = false; // the fit's row is in the database
    QString storeError;  // why it is not, when it could not be written
};

// Fits the pupil's `histories` (his log, as reviewHistories reads it) from the
// parameters in use and stores the fit, keeping its parameters only when both
// held-out measures came out lower. Too few answers or a cancel store nothing. Runs
// on any thread, with a connection of its own.
PupilFit fitPupil(const QVector<ReviewHistory> &histories, const QDateTime &now, const FitOptions &options = {},
                  const QString &path = databasePath());

} // namespace drill
