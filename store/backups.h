#pragma once
#include "platform/apperror.h"
#include "store/database.h"
#include "store/fileoperations.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// Copies of the whole database in the folder Sicherungen/ beside it, made with the
// engine's online backup while the program runs: one a day at the first start, and
// one right before each deletion of a file and each import into an existing file.
// A copy is written under a hidden temporary name and renamed when it is complete,
// so a copy cut short (a killed program, a full disk) is never listed.

enum class BackupReason { Daily, BeforeDeletion, BeforeImport };

struct BackupCopy {
    QString path;
    QDateTime made;
    BackupReason reason = BackupReason::Daily;
    QString subject; // the file deleted or imported into
};

// What the pupil reads as the reason: "täglich", "vor dem Löschen von „Lektion_3“", …
QString reasonText(const BackupCopy &copy);

QString backupFolder(const QString &path = databasePath());

// Every complete copy, newest first.
QVector<BackupCopy> listBackups(const QString &path = databasePath());

// Makes a copy now; returns its path. Throws AppError (German) when it cannot.
QString makeBackup(BackupReason reason, const QString &subject = QString(), const QString &path = databasePath());

// The day's copy, when there is none of today yet. Returns whether one was made.
// Failures are told through the reporter (once per run), never thrown.
bool makeDailyBackupIfDue(const QString &path = databasePath());

// Called right before a file is deleted or words are imported into an existing
// file. A copy that cannot be made is told through the reporter (once per run) and
// does not stop the deletion or the import.
void backupBeforeDeletion(const QString &fileName, const QString &path = databasePath());
void backupBeforeImport(const QString &fileName, const QString &path = databasePath());

// How a failed automatic copy is told; the store shows no message itself.
void setBackupProblemReporter(std::function<void(const AppError &)> reporter);

// The copies that are kept: the newest 7 daily copies, the newest daily copy of
// each of the last 4 weeks, the copies before deletions and imports for 30 days.
// Returns the paths of the others.
QStringList expiredBackups(const QVector<BackupCopy> &copies, const QDateTime &now);
// Removes the expired copies (and temporary files left by a killed copy).
void pruneBackups(const QString &path = databasePath());

// A file as a copy holds it.
struct BackupFile {
    QString name;
    FileType type;
    int words = -1; // -1: the name is listed, but its table is missing in the copy
};
QVector<BackupFile> filesInBackup(const QString &copyPath);

// The newest copy that holds the file; empty when none does.
QString newestBackupHolding(const QString &name, const QString &path = databasePath());

// Brings a file back from a copy, with its Lernkartei cards, in one transaction:
// under its own name, or under `newName`. The name's usual checks apply, and
// nothing is ever overwritten: a name that is taken is refused (3010). A name
// the copy does not hold is refused (3078).
void restoreFile(const QString &copyPath, const QString &name, const QString &newName = QString(),
                 const QString &path = databasePath());

namespace BackupTesting {
// The clock that dates copies and decides which expire.
void setClock(std::function<QDateTime()> clock);
// Forgets that a failure was told in this run.
void resetReported();
} // namespace BackupTesting
