#pragma once
#include "store/database.h"
#include "store/fileoperations.h"
#include "store/wordlists.h"

#include <QString>
#include <QVector>
#include <functional>

// Moving word lists between the database and files of other programs.

// The file type that matches a kind of word list, and back.
FileType fileTypeOf(wordlists::Kind kind);
wordlists::Kind listKindOf(FileType type);

// Which kind of file a registered name is (vocabulary first); empty if neither
// registry lists it.
std::optional<FileType> registeredType(const QString &name, const QString &path = databasePath());
// The names a registry lists, in stored order.
QStringList registeredFiles(FileType type, const QString &path = databasePath());

// Writes rows (values in the column order of the kind) into a new file of that name,
// created here, or appends them to a file the registry of the kind lists. One
// transaction: a failure or a cancel (progress returns false; it is asked every few
// hundred rows with the number done so far) leaves the database as it was. Values
// longer than their column are refused before anything is written. Returns false
// when cancelled.
bool importRows(FileType type, const QString &name, bool newFile, const QVector<QStringList> &rows,
                const std::function<bool(int done)> &progress = {}, const QString &path = databasePath());

// The rows of a registered file in stored order, values in the column order of its kind.
QVector<QStringList> exportRows(FileType type, const QString &name, const QString &path = databasePath());

// A file name proposed from the name of a file on disk: its base name with every
// character a file name may not hold turned into "_", at most as long as allowed.
QString proposedFileName(const QString &diskFile);
