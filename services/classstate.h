#pragma once
#include "services/classfolder.h"
#include "services/transport.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

// What the teacher sees of his class: per pupil and list how much and how well he
// practises, per list the words the class gets wrong most, per conjugation list the
// persons most often wrong. Read from the pupils' day files; no window here.
namespace klasse {

struct PupilListState {
    QString pupil;
    QString list;
    int answersLast7 = 0;  // today and the six days before
    int answersLast30 = 0; // today and the 29 days before
    std::optional<int> percentRight; // of the last 30 days' answers; none without any
    int cardsDue = 0;      // cards whose last answer planned them for today or earlier
    QDate lastDay;         // the last day with an answer to the list
};

struct HardWord {
    QString key;          // the card's key: the pair's fields
    int wrong = 0;        // wrong answers of the whole class
    int answers = 0;
    QString mistake;      // the most frequent kind of near miss among the wrong ones, its key
    int mistakeCount = 0;
};

struct ListState {
    QString list;
    FileType kind = FileType::Vocabulary;
    QVector<HardWord> hardest;       // at most 20, most wrong first
    std::array<int, 6> personsWrong{}; // conjugation lists: wrong answers per person (je … ils/elles)
};

struct ClassState {
    QString className;
    QVector<PupilListState> pupils; // by pupil, then by list
    QVector<ListState> lists;
    QStringList notes; // pupils' folders that could not be read, with the reason (German)
};

inline constexpr int HardestShown = 20;

// The statistics from the answers of each pupil (his day files read together).
ClassState computeClassState(const ClassInfo &info, const QMap<QString, QVector<answerlog::Row>> &answers,
                             const QDate &today);

// Reads klasse.json and every pupil's day files, each fetched only when its ETag
// changed since the copy kept in `cacheFolder`, and computes the state. A pupil's
// folder the teacher may not read is noted, not fatal; a refused class folder throws.
ClassState loadClassState(Transport &transport, const QString &cacheFolder, const QDate &today);

// Where the teacher's copies of a class's day files are kept: beside the database,
// in Klassen/<a name made from the address and user>.
QString cacheFolderFor(const QString &classId, const QString &user);

// A card's key as the teacher reads it: "maison – Haus"; a verb by its infinitive
// and translation alone, its six forms would not fit a line.
QString shownKey(const QString &key, FileType kind = FileType::Vocabulary);
// The German name of a kind of near miss ("akzent" → "Akzent").
QString mistakeName(const QString &key);
// The person labels in order.
const QStringList &personNames();
// The lines of --klassenstand: pupil, list, answers 7 days, 30 days, share right
// (%), cards due, last practice day (TT.MM.JJJJ), tab-separated.
QStringList classStateLines(const ClassState &state);

} // namespace klasse
