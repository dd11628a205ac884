#pragma once
#include "store/database.h"
#include "store/kinds.h"

#include <QString>

// A file of the pupil is a table of its own plus one row in the registry of its
// kind. The operations here change both together: one transaction each, so that a
// failure, a full disk or a killed program leaves the file as it was. They work on
// the program's database only after checking that it is one (both registries are
// tables with their name column); otherwise they write nothing.


// The registry table that lists the files of a kind.
QString registryOf(FileType type);

// Creates the empty table of a new file and lists its name in the registry. Refused
// (AppError, nothing written): a name that is no valid file name, a name that the
// database already holds in any case of its letters (a file of either kind, a
// registered name whose file is missing, any other table), a database that is not
// the program's.
void createFile(FileType type, const QString &name, const QString &path = databasePath());
class DirectConnection;
// The same on a connection whose transaction the caller holds (a file created and
// filled in one go).
void createFileIn(DirectConnection &connection, FileType type, const QString &name);

enum class DropOutcome {
    Dropped,     // the table is gone now
    WasMissing,  // the registry listed the name, but its table was gone already
};

// The first half of deleting a file: drops the table of a name that the registry of
// its kind lists; the name stays listed until removeFileName() takes it out. A
// listed name without a table is left for removeFileName() as it is. Refused: a
// name the registry does not list (exactly as written), a database that is not the
// program's.
DropOutcome dropFile(FileType type, const QString &name, const QString &path = databasePath());

// The second half: takes a name whose table is gone out of the registry of its kind
// (every row that lists it). A name whose table is there (again) stays listed.
// Returns whether a row went.
bool removeFileName(FileType type, const QString &name, const QString &path = databasePath());

// Throws the German failure for a database that is not the program's.
void requireOurDatabase(const QSqlDatabase &db);
