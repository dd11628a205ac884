#pragma once
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/exchange.h"
#include "store/lernkarteistore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A database of its own for each person in a class test (the teacher, each pupil),
// and answers written into its log as the Lernkartei writes them.
struct PersonDatabase {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/db1.mdb"); }
    PersonDatabase()
    {
        QFile::copy(QStringLiteral(DELIVERED_DB), path());
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    }
};

inline answerlog::Row answerRow(const QString &file, const QStringList &pair, const QDate &day,
                                answerlog::Outcome outcome, const QString &mistake = {}, const QDate &due = {})
{
    answerlog::Row r;
    r.file = file;
    r.direction = pair.size() > 2 ? 2 : 0;
    r.key = lernkartei::keyOf(pair);
    r.at = QDateTime(day, QTime(16, 30));
    r.day = day;
    r.outcome = outcome;
    // The log's column holds text, never nothing: a right answer has an empty mistake.
    r.mistake = mistake.isNull() ? QStringLiteral("") : mistake;
    r.milliseconds = 2400;
    r.first = true;
    r.due = due;
    return r;
}

// Appends rows to the answer log, in one transaction as an answer is written.
inline void logAnswers(const QString &db, const QVector<answerlog::Row> &rows)
{
    DirectConnection c(db);
    DirectConnection::Transaction t(c);
    answerlog::createTableIn(c);
    for (const answerlog::Row &r : rows)
        answerlog::appendIn(c, r);
    t.commit();
}

// How many rows of the answer log a file has.
inline int loggedAnswers(const QString &db, const QString &file)
{
    DirectConnection c(db);
    QSqlQuery q = c.query(QStringLiteral("SELECT count(*) FROM Antworten WHERE Datei = ?"), {file});
    return q.next() ? q.value(0).toInt() : -1;
}
