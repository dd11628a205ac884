#pragma once
#include <QString>
#include <QStringList>

// The names the database file is built on: the two registries, their one column,
// and the columns of the two kinds of file. Everything that names a table or a
// column of its own takes it from here.
namespace names {

inline const QString VocabularyRegistry = QStringLiteral("TabName");
inline const QString ConjugationRegistry = QStringLiteral("TabName2");
// The one column of both registries: the file's name.
inline const QString RegistryColumn = QStringLiteral("TabName");

// A vocabulary file.
inline const QString French = QStringLiteral("F-Vok");
inline const QString German = QStringLiteral("D-Vok");

// A conjugation file.
inline const QString Infinitive = QStringLiteral("Infinitiv");
inline const QString Translation = QStringLiteral("Uebers");
// The six persons in the order je, tu, il/elle/on, nous, vous, ils/elles.
inline const QStringList Persons{QStringLiteral("Je"),   QStringLiteral("Tu"),   QStringLiteral("Il/Elle"),
                                 QStringLiteral("Nous"), QStringLiteral("Vous"), QStringLiteral("Ils/Elles")};

inline bool isRegistry(const QString &table)
{
    return table.compare(VocabularyRegistry, Qt::CaseInsensitive) == 0
           || table.compare(ConjugationRegistry, Qt::CaseInsensitive) == 0;
}

} // namespace names
