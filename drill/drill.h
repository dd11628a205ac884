#pragma once
#include "drill/score.h"
#include "platform/randomdraw.h"
#include "store/changewatch.h"
#include "store/kinds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class RecordCursor;

namespace drill {

struct DrillColumns {
    QString question;    // the column shown as the question
    QStringList answers; // the columns the pupil types, in the order of his boxes
};
DrillColumns drillColumns(Direction kind);

// The judgement of one check: right only when every field is exactly right (letter
// case, blanks and accents all count, every kind of apostrophe is the same letter; a
// field without a value is empty text).
struct CheckResult {
    bool right = false;
    QString question;       // what was asked
    QStringList expected;   // the stored answer of every field
    QStringList typed;      // what the pupil typed into every field
    QList<bool> fieldRight; // field by field
};

// How a draw ended.
enum class DrawOutcome {
    Drawn,   // a row was drawn and is current
    Empty,   // the file has no rows: nothing to draw
    NotOpen, // the file could not be opened: nothing to draw
};

// A drill over one file, without any window: the current question, the check of
// typed answers, the random draw of the next row and the running score. One call
// per action of the pupil. The rows are read through the store's record cursor:
// one of its own (open) or the one a window's record view opened (attach).
class Drill {
public:
    explicit Drill(Direction kind, RandomDraw::Clock clock = RandomDraw::timeOfDay);
    ~Drill();
    Drill(const Drill &) = delete;
    Drill &operator=(const Drill &) = delete;

    const DrillColumns &columns() const { return m_columns; }

    // Opens a file of the database read-only on a cursor of its own; the first row
    // becomes the first question. Failures throw AppError.
    void open(const QString &file, const QString &databasePath);
    // Drills the rows of a cursor someone else opens and shows (a window's record
    // view); from the next draw on, changes by other connections are noticed.
    void attach(RecordCursor *cursor, const QString &databasePath);
    // Stops watching the file and lets the own cursor go.
    void close();
    // A new drill on the same file: the score back to 0.
    void resetScore() { m_score = {}; }

    bool isOpen() const;
    // The question and the stored answers of the current row (empty without one).
    QString question() const;
    QStringList expected() const;

    // Judges the typed answers (one per answer column) against the current row and
    // counts them: asked + 1, right or wrong + 1.
    CheckResult check(const QStringList &typed);

    // Draws the next row at random from the whole file as it is now (rows other
    // windows added or deleted since the last draw count) and makes it current.
    DrawOutcome drawNext();

    const Score &score() const { return m_score; }
    // The rows of the file as counted at the last draw.
    int rowCount() const { return m_rowCount; }

private:
    QString valueOf(const QString &column) const;

    DrillColumns m_columns;
    RandomDraw m_random;
    std::unique_ptr<RecordCursor> m_own;
    RecordCursor *m_cursor = nullptr;
    DatabaseChangeWatch m_watch;
    Score m_score;
    int m_rowCount = 0;
    bool m_counted = false;
};

} // namespace drill
