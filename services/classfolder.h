#pragma once
#include "drill/explanation.h"
#include "store/answerlog.h"
#include "store/kinds.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What lies in a class folder and how each file reads. Every file has exactly one
// writer, so nothing ever conflicts:
//   klasse.json                    the teacher's: the class's name, the pupils, the lists
//   listen/<Name>.kvtml            the teacher's: a handed-out list with its version
//   abgaben/<Benutzer>/<Tag>.tsv   that pupil's: the day's answers to handed-out lists
namespace klasse {

inline const QString ClassFile = QStringLiteral("klasse.json");
inline const QString ListsFolder = QStringLiteral("listen");
inline const QString AnswersFolder = QStringLiteral("abgaben");

QString listPath(const QString &list);
QString pupilFolder(const QString &user);
QString dayPath(const QString &user, const QDate &day);

// The list a file name in listen/ holds ("Lektion_5.kvtml"), empty for anything else.
QString listOfFileName(const QString &fileName);
// The day a file name in a pupil's folder holds ("2026-03-14.tsv").
std::optional<QDate> dayOfFileName(const QString &fileName);

// Why a user name cannot name a pupil's folder (German), empty when it can:
// letters, digits, ".", "_", "-" and "@", not beginning with ".", at most 64.
QString userNameProblem(const QString &user);

// The kind of a handed-out list; the list's file in the pupil's database is of this kind.

struct ListInfo {
    QString name;
    FileType kind = FileType::Vocabulary;
    int version = 0;
    QDate testDate; // the class test the list prepares, if the teacher gave one
};

struct ClassInfo {
    QString name;
    QStringList pupils;
    QVector<ListInfo> lists;
};
QByteArray writeClassInfo(const ClassInfo &info);
// Throws AppError (German) for a file that is no class description.
ClassInfo readClassInfo(const QByteArray &bytes);

// A handed-out list: KVTML as any trainer reads it, with the version, the test date
// and the teacher's tolerances carried in its information block.
struct HandedOutList {
    ListInfo info;
    drill::Tolerances tolerances;
    QVector<QStringList> rows; // values in the column order of the kind
};
QByteArray writeList(const HandedOutList &list);
// Throws AppError (German) for a file that is no list of ours.
HandedOutList readList(const QByteArray &bytes, const QString &name);

// A day file: a header line with the answer log's columns, then one line per
// answer, tab-separated. Tabs, line breaks and backslashes inside a value are
// written as \t, \n, \r and \\. `Datei` holds the list's name in the class folder.
QByteArray writeDayFile(const QVector<answerlog::Row> &rows);
// Rows it cannot read are left out; throws AppError for a file without the header.
QVector<answerlog::Row> readDayFile(const QByteArray &bytes);

} // namespace klasse
