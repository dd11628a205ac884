#pragma once
#include <QString>

// File names become table names. Before a name goes into a statement it must be a
// plain identifier: letters (umlauts and French letters too), digits and the
// underscore, not beginning with a digit, at most 64 characters, no SQL keyword,
// no registry table and no internal table of the engine. The name is quoted in the
// statement all the same.

constexpr int MaxFileNameLength = 64;

// Why the name cannot be a file name, in German for the pupil; empty if it can.
QString fileNameProblem(const QString &name);

// Two names that differ only in the case of their letters (umlauts and accents
// too: "Übung" and "übung") name the same file.
bool sameFileName(const QString &a, const QString &b);

// A name as it may stand in a message: characters that would not show, or that
// would turn the message around (control, direction, invisible and combining
// characters), are written as U+XXXX.
QString shownName(const QString &name);

// The statements; each throws AppError (InvalidName) with the German reason for a
// name that is refused, before anything reaches the database.
QString createVocabularyFileStatement(const QString &name);
QString createConjugationFileStatement(const QString &name);
QString dropFileStatement(const QString &name);
// Dropping a name that a registry already lists: it may have come from outside the
// program ("Lektion 3") and is taken as it stands, quoted; only the registries and
// the engine's own tables are refused.
QString dropListedFileStatement(const QString &name);
