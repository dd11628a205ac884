#include "drill/pupilmodel.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/modelfits.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace drill {

Parameters pupilParameters(const QString &path)
{
    if (const std::optional<modelfits::Parameters> kept = modelfits::keptParameters(path))
        return clippedParameters(*kept);
    return defaultParameters();
}

namespace {
Grade gradeOfOutcome(answerlog::Outcome outcome)
{
    switch (outcome) {
    case answerlog::Outcome::Wrong:
        return Grade::Again;
    case answerlog::Outcome::Lenient:
        return Grade::Hard;
    case answerlog::Outcome::Right:
        break;
    }
    return Grade::Good;
}
} // namespace

QVector<ReviewHistory> reviewHistories(const QString &path, const std::atomic<bool> *cancel)
{
    QVector<ReviewHistory> histories;
    QHash<QString, int> index;
    DirectConnection c(path);
    qint64 after = 0;
    for (;;) {
        if (cancel && cancel->load())
            break;
        const QVector<answerlog::Stored> rows = answerlog::rowsAfter(c, after, 20000);
        if (rows.isEmpty())
            break;
        for (const answerlog::Stored &s : rows) {
            const answerlog::Row &r = s.row;
            if (!r.first || !r.day.isValid())
                continue;
            // A card is its file, direction and words.
            const QString card = r.file + QChar(0x1E) + QString::number(r.direction) + QChar(0x1E) + r.key;
            auto it = index.constFind(card);
            if (it == index.cend()) {
                it = index.insert(card, int(histories.size()));
                histories.append(ReviewHistory());
            }
            histories[*it].append(Review{int(r.day.toJulianDay()), gradeOfOutcome(r.outcome)});
        }
        after = rows.last().id;
    }
    // Rows come in the order they were written; a file restored later brings its
    // older answers after newer ones of other files, never out of order in one card,
    // but a clock set back can. The fit reads each card's days in order.
    for (ReviewHistory &h : histories)
        std::stable_sort(h.begin(), h.end(), [](const Review &a, const Review &b) { return a.day < b.day; });
    return histories;
}

int answerCount(const QVector<ReviewHistory> &histories)
{
    qsizetype n = 0;
    for (const ReviewHistory &h : histories)
        n += h.size();
    return int(std::min<qsizetype>(n, std::numeric_limits<int>::max()));
}

bool fitDue(const std::optional<QDate> &lastFit, const QDate &today, int firstAnswers)
{
    if (firstAnswers < MinimumFitAnswers)
        return false;
    if (!lastFit || !lastFit->isValid())
        return true;
    const qint64 days = lastFit->daysTo(today);
    return days < 0 || days >= FitIntervalDays;
}

PupilFit fitPupil(const QVector<ReviewHistory> &histories, const QDateTime &now, const FitOptions &options,
                  const QString &path)
{
    PupilFit out;
    const Parameters current = pupilParameters(path);
    out.result = fitParameters(histories, current, options);
    if (out.result.outcome != FitOutcome::Fitted)
        return out;

    modelfits::Fit row;
    row.at = now;
    row.answers = out.result.answers;
    row.heldOut = out.result.before.answers;
    row.logLossBefore = out.result.before.logLoss;
    row.logLossAfter = out.result.after.logLoss;
    row.rmseBefore = out.result.before.rmseBins;
    row.rmseAfter = out.result.after.rmseBins;
    row.kept = out.result.improves();
    // A fit not kept is stored with the parameters that stay in use, so that its
    // row says what the pupil plans with.
    row.parameters = row.kept ? out.result.parameters : current;
    try {
        modelfits::append(row, path);
        out.stored = true;
        out.kept = row.kept;
    } catch (const AppError &e) {
        out.storeError = e.description();
    }
    return out;
}

} // namespace drill
