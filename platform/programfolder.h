#pragma once
#include <QString>

// The folder the program runs from, without a trailing separator. The database and
// the help file lie here. Tests point it at a folder of their own.
QString programFolder();

namespace ProgramFolderTesting {
void setOverride(const QString &folder); // empty: back to the real folder
}
