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

// The statements; each throws AppError (InvalidName) with the German reason for a
// name that is refused, before anything reaches the database.
QString createVocabularyFileStatement(const QString &name);
QString createConjugationFileStatement(const QString &name);
QString dropFileStatement(const QString &name);
