#pragma once
#include "store/exchange.h"
#include "drill/explanation.h"
#include "drill/lernkarteisettings.h"
#include "drill/memoryplan.h"
#include "drill/round.h"
#include "drill/schedule.h"
#include "store/database.h"
#include "store/fileoperations.h"
#include "store/lernkarteistore.h"
#include "store/wordlists.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

// The Lernkartei on one file and direction: its cards, the
// round being asked, the judging with explanations, and the record written after
// every answer. One call per action of the pupil; no widget.
namespace drill {

struct Card {
    QString question;    // what the window shows
    QStringList expected; // one text, or the six person forms
    QString french;      // the French side as read aloud
    lernkartei::Card record;
};

// Where a round stands as the pupil sees it: the question asked (or, after an
// answer, the one just answered), how many questions the round plans, how many
// answers were wrong, and whether every card was answered right once.
struct RoundCount {
    int number = 0;
    int planned = 0;
    int wrong = 0;
    bool finished = false;
};
// The count while a question waits, and after an answer (`answered`).
RoundCount countOf(const Round &round, bool answered);

struct Answer {
    int card = -1;
    bool right = false;
    bool exact = false;
    bool moved = false;   // the card's first answer in the round: its box changed
    QStringList typed;
    QVector<bool> fieldRight;
    QStringList lines;    // explanations, one per wrong field that has one
    bool empty = false;     // nothing typed: not judged, nothing written
    bool secondTry = false; // almost right: explained, may be corrected once; nothing written yet
    bool corrected = false; // right at the second try
    bool fileGone = false;  // the file was deleted meanwhile: nothing written, the round is over
    answerlog::Outcome outcome = answerlog::Outcome::Wrong;
    QString mistake;        // the kind of mistake as the answer log keeps it
    bool seenOnly = false;  // a new card chosen right: seen, not yet known; asked again in writing
    // What the window shows with a final verdict, as the answer left it.
    QStringList solution;     // what was expected
    QString question;         // the card's question
    QString french;           // its French side (what was heard when listening)
    RoundCount round;         // the round after this answer
    bool canOverrule = false; // "Ich hatte recht" may take it as right
};

// The ways of practising words. Writing: the answer is typed. Choosing: it is chosen
// among four. Listening: the French is heard, never shown, and typed. A group of
// conjugated forms is always written.
enum class Mode { Writing, Choosing, Listening };
// The key the answer log keeps for a way of practising.
QString modeKey(Mode mode);

// The person labels of a conjugation group, as the conjugation drill shows them.
const QStringList &personLabels();

// The Lernkartei's clock; now() is the local time.
using Now = std::function<QDateTime()>;

class Lernkartei {
public:
    Lernkartei(Direction direction, const QString &file, const Settings &settings = {},
               Now now = [] { return QDateTime::currentDateTime(); }, const QString &path = databasePath());
    ~Lernkartei();

    Direction direction() const { return m_direction; }
    const QString &file() const { return m_file; }
    int cardCount() const { return int(m_cards.size()); }
    const Card &card(int i) const { return m_cards[i]; }
    const Settings &settings() const { return m_settings; }
    void setSettings(const Settings &settings);
    // The memory model's parameters: the pupil's own once a fit was kept (read from
    // the database when the drill is made), and new ones after a fit while it runs.
    const Parameters &parameters() const { return m_parameters; }
    void setParameters(const Parameters &parameters);
    // The file's test day for this direction (read from the store when the drill is
    // made): until then the plan aims higher and brings every card back before it.
    QDate testDay() const { return m_testDay; }
    void setTestDay(const QDate &day);

    // A round of the cards due today and the new ones the day allows.
    void startRound();
    // A round of chosen cards (the mistakes of the last one). It teaches without
    // moving the cards again: their first answer of the day has been given.
    void startRound(const QVector<int> &cards);
    // A round of up to `count` cards never asked, in file order, beyond the day's
    // limit of new cards: they move as in any round.
    void startNewCardsRound(int count);
    // A round of every card of the file that moves no card and writes nothing: free
    // practice when the day's work is done.
    void startFreeRound();
    bool isFreeRound() const { return !m_writes; }
    // How the questions are asked; the next round asks the same way.
    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    // How the current question is asked: a new card chosen right comes back once in
    // writing, and only that answer plans it.
    Mode questionMode() const;
    // What the current question takes as its answer: the French side where it is heard.
    QStringList expectedNow() const;
    // How many answers "Auswählen" offers.
    static constexpr int Choices = 4;
    // The answers offered for a card: its own and up to three others of the file, in
    // random order, never the same text twice; the others of a length and beginning
    // like its own where the file has such.
    QStringList choicesFor(int card, QRandomGenerator &random) const;

    // Whether the round's first answers move the cards between boxes.
    bool roundMovesCards() const { return m_moves; }
    // Cards never asked yet.
    int newCardsLeft() const;
    const Round &round() const { return m_round; }

    // The current question is on the screen now: the time an answer takes counts
    // from here.
    void questionShown();

    // Judges the current card, writes what it did, and moves the round on. An empty
    // answer is not judged. An answer that is wrong but almost right (every wrong
    // field explained) is explained first and may be corrected once; the card and the
    // log are written when the answer is final. A corrected answer counts as right
    // with leniency, and its card is planned as a hard one: it stays in its box.
    Answer answer(const QStringList &typed);

    // Whether the last final answer was wrong and may still be taken as right.
    bool canOverrule() const;
    // "Ich hatte recht": the last answer, judged wrong, counts as right. Its card is
    // planned again as right from where it stood before that answer, and the answer's
    // log row is marked as overridden, together. The round as it stands then; none
    // when the file is gone.
    std::optional<RoundCount> overruleLast();
    // Whether another program deleted the file while it was practised.
    bool fileGone() const { return m_gone; }

private:
    // Starts `round`: whether its first answers move cards and whether anything is written.
    void begin(Round round, bool moves, bool writes);
    Direction m_direction;
    QString m_file;
    Settings m_settings;
    Parameters m_parameters = defaultParameters();
    std::unique_ptr<Plan> m_plan;
    Now m_now;
    std::unique_ptr<lernkartei::Store> m_store;
    QVector<Card> m_cards;
    Round m_round;
    bool m_moves = true;
    QDateTime m_shownAt;
    bool m_secondTry = false;  // the current question's near miss was explained
    QString m_firstMistake;    // and what it was
    bool m_gone = false;
    struct Last {
        int card = -1;
        bool wrong = false;
        bool planned = false;
        qint64 logId = 0;
        lernkartei::Card before, after;
    } m_last;
    bool m_writes = true;
    QDate m_testDay;
    Mode m_mode = Mode::Writing;
    QSet<int> m_seenOnly; // new cards chosen right, waiting to be written
};

// The state of a file's cards on a day, for the progress window and the command line.
struct Standing {
    int newCards = 0;
    int perBox[lernkartei::LastBox + 1] = {}; // [1] … [6]
    int dueToday = 0;      // due by today (overdue included); new cards are not due
    int dueTomorrow = 0;
    int dueWithinWeek = 0; // due from tomorrow up to seven days ahead
};
Standing standingOf(Direction direction, const QString &file, const QDate &today, const QString &path = databasePath());

// The progress of a file: its standing and the right answers of each of the last
// `days` days, today last.
struct Progress {
    Standing standing;
    QVector<int> rightPerDay;
};
Progress progressOf(Direction direction, const QString &file, const QDate &today, int days = 30,
                    const QString &path = databasePath());

// The cards of a file as they stand, in file order, one per distinct row.
QVector<Card> cardsOf(Direction direction, const QString &file, lernkartei::Store &store,
                      const QString &path = databasePath());


// The Lernkartei's record of a file's rows as KVTML grades (one per row), so that an
// exported list carries its progress; and back, for the rows of an imported list.
// Grades above the last box count as the last box; a grade of 0 is a card never asked.
QVector<wordlists::EntryGrades> gradesOf(FileType type, const QString &file, const QVector<QStringList> &rows,
                                         const QString &path = databasePath());
// The same a block of rows at a time for an export, on one connection.
GradesOfRows gradesReader(FileType type, const QString &file, const QString &path = databasePath());
// Returns how many cards were taken over.
int importGrades(FileType type, const QString &file, const QVector<QStringList> &rows,
                 const QVector<wordlists::EntryGrades> &grades, const QDate &today = QDate::currentDate(),
                 const QString &path = databasePath());

// What an import of a KVTML list into `file` does with the grades of each row it
// takes over: they become the row's cards, written with the row.
GradeWriter gradeWriter(FileType type, const QString &file, const QDate &today = QDate::currentDate());

} // namespace drill
