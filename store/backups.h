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
// so a copy cut short (a killed program, a full disk) is never listed; while it is
// written, its writer holds a lock on it, so that the next start knows a leftover
// from a copy in progress.
//
// A database that cannot change (a write-protected file or folder) has nothing new
// to keep: no copy is made for it, and nothing is said.

enum class BackupReason { Daily, BeforeDeletion, BeforeImport };

struct BackupCopy {
    QString path;
    QDateTime made;       // what the clock said when it was made
    qint64 sequence = 0;  // the order in which copies were made (0: made before it was counted)
    BackupReason reason = BackupReason::Daily;
    QString subject; // the file deleted or imported into
};

QString backupFolder(const QString &path = databasePath());

// Every complete copy, the newest made first. Throws AppError (German) when the
// folder is there but cannot be read; no folder means no copies.
QVector<BackupCopy> listBackups(const QString &path = databasePath());

// Makes a copy now; returns its path. Throws AppError (German) when it cannot.
QString makeBackup(BackupReason reason, const QString &subject = QString(), const QString &path = databasePath());

// At each start: removes what a killed copy left behind, then makes the day's copy
// when there is none of today yet. Returns whether one was made. Failures are told
// through the reporter (once per run), never thrown.
bool makeDailyBackupIfDue(const QString &path = databasePath());

// Called right before a file is deleted or words are imported into an existing
// file. A copy that cannot be made is told through the reporter (once per run) and
// does not stop the deletion or the import.
void backupBeforeDeletion(const QString &fileName, const QString &path = databasePath());
void backupBeforeImport(const QString &fileName, const QString &path = databasePath());

// How a failed automatic copy is told; the store shows no message itself.
void setBackupProblemReporter(std::function<void(const AppError &)> reporter);
// The failure told in this run, for a window that shows it again; empty if none.
QString backupProblemOfThisRun();

// The copies that are kept: the 7 daily copies made last and the newest daily copy
// of each of the last 4 weeks; the copies before deletions and imports made since
// the oldest of those 7 daily copies, and any of them for 30 days. A clock that was
// wrong cannot cost a copy: the order of making counts where the dates disagree
// with it, and a copy whose date cannot be trusted (from the future, or earlier
// than a copy made before it with nothing later to date it by) is kept.
// Returns the paths of the others.
QStringList expiredBackups(const QVector<BackupCopy> &copies, const QDateTime &now);
// Removes the expired copies and what killed copies left behind.
void pruneBackups(const QString &path = databasePath());
// Removes the hidden temporary copies and their side files that no copy in
// progress holds any more.
void removeLeftoverCopies(const QString &path = databasePath());

// Whether a copy can be taken from. Checked without changing anything in it: it is
// opened read-only, the engine checks every page, and it must be the program's
// database.
enum class CopyState { Whole, Damaged, Empty, Foreign, Unreadable };
CopyState checkCopy(const QString &copyPath);
// The refusal for a copy that is not whole, naming the copy.
AppError copyRefused(const QString &copyPath, CopyState state);

// A file as a copy holds it.
struct BackupFile {
    QString name;
    FileType type;
    int words = -1; // rows (word pairs, conjugation groups); -1: the name is listed, but its table is missing in the copy
};
// Refuses a copy that is not whole (copyRefused).
QVector<BackupFile> filesInBackup(const QString &copyPath);

// The newest whole copy that holds the file; empty when none does.
QString newestBackupHolding(const QString &name, const QString &path = databasePath());

// What a restore brought back.
struct RestoredFile {
    FileType type = FileType::Vocabulary;
    qint64 rows = 0;
    qint64 cards = 0;
    qint64 answers = 0;
};

// Brings a file back from a copy, with its Lernkartei cards and its answers, in one
// transaction: under its own name, or under `newName`. The copy is checked first and
// refused when it is not whole (copyRefused). The name's usual checks apply, and
// nothing is ever overwritten: a name that is taken is refused (3010). A name the
// copy does not hold is refused (3078).
RestoredFile restoreFile(const QString &copyPath, const QString &name, const QString &newName = QString(),
                         const QString &path = databasePath());

namespace BackupTesting {
// The clock that dates copies and decides which expire.
void setClock(std::function<QDateTime()> clock);
// Forgets that a failure was told in this run.
void resetReported();
} // namespace BackupTesting
