#pragma once
#include <QStringList>

// --konjugieren VERB [--zeitform ZEITFORM]: the forms of a French verb with their
// pronouns, one a line; without --zeitform every tense, each headed by its name.
// Needs neither the database nor a display. Exit codes as for the other commands:
// 0 done, 1 an unknown verb or no conjugator, 2 a wrong call.
int conjugateCommand(const QStringList &args);
