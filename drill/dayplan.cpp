/*
 * Sizes a day's drill: dayPlanOf counts a file's cards by what the next round would hold, and
 * typicalAnswerMilliseconds with estimatedMinutes turn a card count into minutes from the logged
 * answer times.
 */
#include "drill/dayplan.h"
#include "drill/lernkartei.h"
#include "drill/round.h"
#include "store/answerlog.h"
#include "store/directconnection.h"

namespace drill {

DayPlan dayPlanOf(Direction direction, const QString &file, const QDate &today, int newPerDay, const QString &path)
{
    lernkartei::Store store(path);
    const QVector<Card> cards = cardsOf(direction, file, store, path);
    QVector<CardDates> dates;
    dates.reserve(cards.size());
    for (const Card &c : cards)
        dates.append({c.record.box, c.record.due, c.record.firstAsked});
    DayPlan plan;
    for (const CardDates &d : std::as_const(dates))
        plan.neverAsked += d.box <= lernkartei::NewBox;
    // composeRound returns indices into dates; those past NewBox count as due, the rest as fresh.
    for (int i : composeRound(dates, today, newPerDay))
        ++(dates[i].box > lernkartei::NewBox ? plan.due : plan.fresh);
    return plan;
}

int typicalAnswerMilliseconds(const QString &path)
{
    constexpr int Default = 30000;
    DirectConnection c(path);
    if (!answerlog::exists(c.database()))
        return Default;
    const QString table = quotedName(QString::fromLatin1(answerlog::Table));
    // Median of the positive times: with 10 rows, the offset 10 / 2 = 5 picks the sixth smallest.
    QSqlQuery q = c.query(QStringLiteral("SELECT Millisekunden FROM %1 WHERE Millisekunden > 0 ORDER BY Millisekunden "
                                         "LIMIT 1 OFFSET (SELECT count(*) FROM %1 WHERE Millisekunden > 0) / 2")
                              .arg(table));
    return q.next() ? q.value(0).toInt() : Default;
}

int estimatedMinutes(int cards, int millisecondsPerAnswer)
{
    if (cards <= 0)
        return 0;
    const qint64 ms = qint64(cards) * qMax(0, millisecondsPerAnswer);
    // Rounds to the nearest minute, at least 1: 3 cards at 30000 ms give (90000 + 30000) / 60000 =
    // 2.
    return int(qMax<qint64>(1, (ms + 30000) / 60000));
}

} // namespace drill
