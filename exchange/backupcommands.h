#pragma once
#include <QStringList>

// The backups from the command line, for a school's administrator (no display).
// Exit codes as for the other commands: 0 done, 1 refused with a German message,
// 2 a wrong call.

// --sicherungen: one line per copy, newest first: date and time, reason, path.
int listBackupsCommand(const QStringList &args);

// --wiederherstellen NAME [--aus KOPIE] [--name NEUER_NAME]
int restoreCommand(const QStringList &args);
