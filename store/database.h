#pragma once
#include "platform/apperror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The database file, formed anew at every use: db1.mdb beside the program when it is
// there; otherwise, in an installed program, the user's own copy of the delivered one.
QString databasePath();

// Opens a connection of its own to the database file, shared and writable (or
// read-only). The program never creates the file: a missing file is error 53.
QSqlDatabase openDatabase(const QString &path, bool readOnly = false);
void closeDatabase(QSqlDatabase &db);

// A table or column name as the engine needs it quoted, whatever it holds.
QString quotedName(const QString &name);

// Runs a statement; a rejected statement becomes an AppError with the engine's code
// and a German description.
QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                       bool forwardOnly = true);

AppError databaseError(const QSqlError &error);
