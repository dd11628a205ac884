#include "store/fileoperations.h"
#include "store/backups.h"
#include "store/names.h"
#include "store/directconnection.h"
#include "store/lernkarteistore.h"
#include "store/statements.h"

#include <QSqlRecord>

namespace {
const QString &NameColumn = names::RegistryColumn;

FileType otherType(FileType type) { return type == FileType::Vocabulary ? FileType::Conjugation : FileType::Vocabulary; }

QString pluralOf(FileType type)
{
    return type == FileType::Vocabulary ? QStringLiteral("Vokabeldateien") : QStringLiteral("Konjugationsdateien");
}

// A table of that name, as the engine finds one (its letters a–z case-blind).
bool hasTable(DirectConnection &c, const QString &name)
{
    return c.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {name})
        .next();
}

QStringList registeredNames(DirectConnection &c, FileType type)
{
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2").arg(quotedName(NameColumn), quotedName(registryOf(type))));
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

bool lists(DirectConnection &c, FileType type, const QString &name)
{
    return c
        .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(quotedName(registryOf(type)), quotedName(NameColumn)),
               {name})
        .next();
}

// A new name must not be one the database holds already in any case of its
// letters: the pupil could not tell the two files apart.
void requireNewName(DirectConnection &c, const QString &name)
{
    QStringList taken;
    {
        QSqlQuery q = c.query(QStringLiteral("SELECT name FROM sqlite_master"));
        while (q.next())
            taken.append(q.value(0).toString());
    }
    taken += registeredNames(c, FileType::Vocabulary);
    taken += registeredNames(c, FileType::Conjugation);
    for (const QString &existing : std::as_const(taken)) {
        if (existing == name)
            throw AppError(DatabaseCode::FileExists,
                           QStringLiteral("Es gibt schon eine Datei mit dem Namen „%1“.").arg(shownName(name)));
        if (sameFileName(existing, name))
            throw AppError(DatabaseCode::FileExists,
                           QStringLiteral("Es gibt schon eine Datei „%1“. Namen, die sich nur in der Groß- und "
                                          "Kleinschreibung unterscheiden, gelten als gleich.")
                               .arg(shownName(existing)));
    }
}
} // namespace

QString registryOf(FileType type)
{
    return type == FileType::Vocabulary ? names::VocabularyRegistry : names::ConjugationRegistry;
}

void requireOurDatabase(const QSqlDatabase &db)
{
    if (!isOurDatabase(db))
        throw notOurDatabaseError();
}

void createFileIn(DirectConnection &c, FileType type, const QString &name)
{
    // A refused name never reaches the database.
    const QString statement = type == FileType::Vocabulary ? createVocabularyFileStatement(name)
                                                           : createConjugationFileStatement(name);
    requireOurDatabase(c.database());
    requireNewName(c, name);
    c.execute(statement);
    c.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(quotedName(registryOf(type)), quotedName(NameColumn)),
            {name});
    // A new file starts with nothing learned, even where an older program dropped a
    // file of that name without its Lernkartei cards.
    lernkartei::forgetFileIn(c, name);
}

void createFile(FileType type, const QString &name, const QString &path)
{
    DirectConnection c(path);
    DirectConnection::Transaction t(c);
    createFileIn(c, type, name);
    t.commit();
}

DropOutcome dropFile(FileType type, const QString &name, const QString &path)
{
    // The whole database is copied first, so that a file deleted by mistake can be
    // brought back.
    backupBeforeDeletion(name, path);
    DirectConnection c(path);
    DirectConnection::Transaction t(c);
    requireOurDatabase(c.database());
    if (!lists(c, type, name))
        throw AppError(DatabaseCode::NameGone,
                       QStringLiteral("„%1“ steht nicht mehr in der Liste der %2 und wird nicht gelöscht.")
                           .arg(shownName(name), pluralOf(type)));
    // A listed name without its table (left by a crash, an older program, another
    // window) has nothing left to drop; its name can still go.
    if (!hasTable(c, name))
        return DropOutcome::WasMissing;
    // A listed name goes into the statement as it stands, even one made outside the
    // program; a registry or an internal table listed by mistake stays.
    const QString statement = dropListedFileStatement(name);
    if (lists(c, otherType(type), name))
        throw AppError(DatabaseCode::ReadOnly,
                       QStringLiteral("„%1“ steht auch in der Liste der %2 und wird deshalb nicht gelöscht.")
                           .arg(shownName(name), pluralOf(otherType(type))));
    c.execute(statement);
    // What was learned with the file goes with it.
    lernkartei::forgetFileIn(c, name);
    t.commit();
    return DropOutcome::Dropped;
}

bool removeFileName(FileType type, const QString &name, const QString &path)
{
    DirectConnection c(path);
    DirectConnection::Transaction t(c);
    requireOurDatabase(c.database());
    // A file of that name is there (made again meanwhile): its name must stay listed.
    if (hasTable(c, name))
        return false;
    const int removed =
        c.query(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedName(registryOf(type)), quotedName(NameColumn)),
                {name})
            .numRowsAffected();
    if (removed > 0)
        lernkartei::forgetFileIn(c, name);
    t.commit();
    return removed > 0;
}
