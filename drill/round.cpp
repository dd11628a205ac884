#include "drill/round.h"

#include <algorithm>

namespace drill {

QVector<int> composeRound(const QVector<CardDates> &cards, const QDate &today, int newPerDay)
{
    QVector<int> due;
    int newToday = 0;
    for (int i = 0; i < cards.size(); ++i) {
        const CardDates &s = cards[i];
        if (s.box > 0 && (!s.due.isValid() || s.due <= today))
            due.append(i);
        if (s.firstAsked == today)
            ++newToday;
    }
    std::stable_sort(due.begin(), due.end(), [&](int a, int b) { return cards[a].due < cards[b].due; });
    int room = qMax(0, newPerDay - newToday);
    for (int i = 0; i < cards.size() && room > 0; ++i)
        if (cards[i].box <= 0) {
            due.append(i);
            --room;
        }
    return due;
}

Round::Round(const QVector<int> &cards) : m_cards(cards), m_fresh(cards) { next(); }

int Round::plannedQuestions() const
{
    return m_asked + (finished() ? 0 : 1) + int(m_fresh.size() - m_freshAt) + int(m_waiting.size());
}

bool Round::answer(bool right)
{
    if (finished())
        return false;
    const int card = m_current;
    const bool first = !m_answered.contains(card);
    m_answered.insert(card);
    ++m_asked;
    if (first && right)
        ++m_rightFirstTime;
    if (right) {
        ++m_rightAnswers;
    } else {
        ++m_wrongAnswers;
        ++m_mistakes[card];
        if (!m_wrongCards.contains(card))
            m_wrongCards.append(card);
        m_waiting.append({card, m_asked + ComeBackWithin});
    }
    m_last = card;
    m_lastWrong = !right;
    next();
    return first;
}

void Round::answerAndAskAgain()
{
    if (finished())
        return;
    const int card = m_current;
    answer(true);
    m_waiting.append({card, m_asked + ComeBackWithin});
    // The round had ended with this card: it goes on with it.
    if (finished())
        next();
}

bool Round::overruleLast()
{
    if (!m_lastWrong)
        return false;
    m_lastWrong = false;
    const int card = m_last;
    --m_wrongAnswers;
    ++m_rightAnswers;
    // A card whose only mistake of the round this was is no mistake of the round.
    if (--m_mistakes[card] <= 0) {
        m_mistakes.remove(card);
        m_wrongCards.removeOne(card);
    }
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [card](const Waiting &w) { return w.card == card; });
    if (waiting != m_waiting.end())
        m_waiting.erase(waiting);
    else if (m_current == card)
        next(); // it had been taken as the next question, the only one left
    return true;
}

void Round::next()
{
    const int number = m_asked + 1; // the question about to be asked
    auto take = [this](qsizetype at) {
        m_current = m_waiting[at].card;
        m_waiting.remove(at);
    };
    // A wrong card whose time has come goes first: the one waiting longest.
    qsizetype urgent = -1;
    for (qsizetype i = 0; i < m_waiting.size(); ++i)
        if (m_waiting[i].latest <= number && m_waiting[i].card != m_last
            && (urgent < 0 || m_waiting[i].latest < m_waiting[urgent].latest))
            urgent = i;
    if (urgent >= 0) {
        take(urgent);
        return;
    }
    if (m_freshAt < m_fresh.size()) {
        m_current = m_fresh[m_freshAt++];
        return;
    }
    if (m_waiting.isEmpty()) {
        m_current = -1;
        return;
    }
    // Only wrong cards are left: the one due soonest that was not just asked, or the
    // last one again when it is alone.
    qsizetype pick = -1;
    for (qsizetype i = 0; i < m_waiting.size(); ++i)
        if (m_waiting[i].card != m_last && (pick < 0 || m_waiting[i].latest < m_waiting[pick].latest))
            pick = i;
    take(pick < 0 ? 0 : pick);
}

} // namespace drill
