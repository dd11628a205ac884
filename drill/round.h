#pragma once
#include <QDate>
#include <QHash>
#include <QSet>
#include <QVector>

// One round of the Lernkartei: which cards it asks and in which order.
namespace drill {

// What the composition needs to know of a card.
struct CardDates {
    int box = 0;       // 0: never asked
    QDate due;         // for a card in a box
    QDate firstAsked;  // the day of its first answer
};

// The cards of a round, as indices into `cards`: every card due by `today`, the
// longest overdue first (file order among equals), then cards never asked, in file
// order, as many as the day still allows: `newPerDay` less those first asked today.
QVector<int> composeRound(const QVector<CardDates> &cards, const QDate &today, int newPerDay);

// The order of questions within a round. A wrong card comes back within the next
// three questions, and again until it is answered right once; no card comes twice
// in a row while another is waiting. The round is over when every card of it was
// answered right once.
class Round {
public:
    // Within how many questions a wrong card comes back.
    static constexpr int ComeBackWithin = 3;

    explicit Round(const QVector<int> &cards = {});

    bool finished() const { return m_current < 0; }
    int current() const { return m_current; }
    // The number of the question being asked (from 1) and how many the round holds
    // as far as known now: asked so far, the current one and those still waiting.
    int questionNumber() const { return m_asked + (finished() ? 0 : 1); }
    int plannedQuestions() const;
    int wrongAnswers() const { return m_wrongAnswers; }
    // The cards whose first answer in the round was right; the answers after a
    // card's first are the round's repeats.
    int rightFirstTime() const { return m_rightFirstTime; }
    int answeredCards() const { return int(m_answered.size()); }
    int repeats() const { return m_asked - answeredCards(); }
    int rightAnswers() const { return m_rightAnswers; }
    int size() const { return int(m_cards.size()); }
    const QVector<int> &cards() const { return m_cards; }
    // The cards answered wrong at least once, in the order of their first mistake.
    const QVector<int> &wrongCards() const { return m_wrongCards; }
    // Whether the card was answered at all in this round.
    bool wasAnswered(int card) const { return m_answered.contains(card); }

    // Judges the current question; returns whether it was the card's first answer in
    // the round (only that one moves the card between boxes). Then the next question.
    bool answer(bool right);
    // The current question answered right, but the card is to come once more within
    // the next questions (a new card only recognised, to be written yet).
    void answerAndAskAgain();
    // The last answer, given wrong, counts as right after all ("Ich hatte recht"):
    // the card does not come back for it. False when the last answer was no mistake.
    bool overruleLast();

private:
    struct Waiting {
        int card;
        int latest; // the question number by which it must come again
    };
    void next();

    QVector<int> m_cards;
    QVector<int> m_fresh; // not asked yet, front first
    int m_freshAt = 0;
    QVector<Waiting> m_waiting;
    QSet<int> m_answered;
    QVector<int> m_wrongCards;
    QHash<int, int> m_mistakes; // wrong answers per card
    int m_current = -1;
    int m_last = -1;
    bool m_lastWrong = false;
    int m_asked = 0;
    int m_wrongAnswers = 0;
    int m_rightAnswers = 0;
    int m_rightFirstTime = 0;
};

} // namespace drill
