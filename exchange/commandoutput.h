#pragma once
#include <QString>
#include <cstdio>

// What the commands tell and how they end: a line on standard output or error, a
// refusal with a German message (exit 1), a wrong call with a hint to --help (exit 2).
namespace commandline {

enum Exit { Ok = 0, Failed = 1, Usage = 2 };

void say(FILE *stream, const QString &text);
int fail(const QString &message);
int usage(const QString &message);

} // namespace commandline
