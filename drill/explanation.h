#pragma once
#include <QString>

// Judging an answer of the Lernkartei and saying what was almost right.
namespace drill {

// The apostrophes that word processors, web pages and keyboards write (’ ‘ ʼ) as the
// typewriter one ('): to the pupil they are one letter, and a German keyboard has
// only the last. The stored texts keep theirs; only the comparison folds them.
QString foldApostrophes(QString text);

// The exact judgement, as in the drills: the typed text is right only when it is
// the expected text character for character (letter case, blanks and accents
// count), every kind of apostrophe being the same letter.
bool exactlyRight(const QString &typed, const QString &expected);

// What the teacher or pupil may allow; each is off unless chosen.
struct Tolerances {
    bool letterCase = false;     // "maison" for "Maison"
    bool missingAccents = false; // "ecole" for "école" (a wrong accent stays wrong)
    bool outerBlanks = false;    // " maison " for "maison"
};

// One German line naming what differs between a wrong answer and the right one,
// the first that fits of: letter case only; accents only; blanks at the ends or
// doubled; a missing, superfluous or different article; one
// letter missing, extra or wrong, or two letters swapped (the place marked with
// brackets). Empty when the answer is right or none of these fits.
QString explain(const QString &typed, const QString &expected);

// The kind of difference an explanation line names, as a stable ASCII key for the
// answer log: "grossklein", "akzent", "leerzeichen", "apostroph", "artikel",
// "fehlt", "zuviel", "falsch" (one letter), "vertauscht"; "sonst" for no line.
QString mistakeKey(const QString &line);

struct Judgement {
    bool right = false; // right, exactly or by a tolerance
    bool exact = false; // right without any tolerance
    QString line;       // the explanation; also for an answer accepted by a tolerance
};

Judgement judge(const QString &typed, const QString &expected, const Tolerances &tolerances = {});

} // namespace drill
