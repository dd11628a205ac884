#pragma once
#include "drill/memoryfit.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "support/memorysimulation.h"

#include <random>

// A pupil's answer log as the Lernkartei writes it, from a simulated pupil: each of his
// first answers of a day one row, on the file and direction given.
namespace simulatedlog {

inline answerlog::Outcome outcomeOf(drill::Grade grade)
{
    return grade == drill::Grade::Again  ? answerlog::Outcome::Wrong
           : grade == drill::Grade::Hard ? answerlog::Outcome::Lenient
                                         : answerlog::Outcome::Right;
}

// The first answers of a pupil whose memory has `truth`, planned with the defaults.
inline QVector<drill::ReviewHistory> histories(const drill::Parameters &truth, int answers, quint32 seed)
{
    std::mt19937 random(seed);
    memorysimulation::Options options;
    options.words = 5000;
    options.practiceShare = 0.8;
    options.stopAfterAnswers = answers;
    return memorysimulation::simulate(*drill::makePlan({}), truth, options, random).log;
}

// Writes `log` into the database at `path`, one card per history, all in one transaction.
inline void write(const QString &path, const QVector<drill::ReviewHistory> &log, const QString &file = QStringLiteral("Beispiel_Lektion1"))
{
    DirectConnection c(path);
    DirectConnection::Transaction t(c);
    answerlog::createTableIn(c);
    for (qsizetype card = 0; card < log.size(); ++card)
        for (const drill::Review &r : log[card]) {
            answerlog::Row row;
            row.file = file;
            row.key = QStringLiteral("mot%1\x1fWort%1").arg(card);
            row.day = QDate::fromJulianDay(r.day);
            row.at = QDateTime(row.day, QTime(16, 0));
            row.outcome = outcomeOf(r.grade);
            row.first = true;
            answerlog::appendIn(c, row);
        }
    t.commit();
}

} // namespace simulatedlog
