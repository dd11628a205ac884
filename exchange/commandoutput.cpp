/*
 * Writes the commands' text as lines in the local 8-bit encoding, and pairs each refusal or wrong
 * call, prefixed with the program's name on standard error, with its exit code.
 */
#include "exchange/commandoutput.h"

#include <QByteArray>

namespace commandline {

void say(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

int fail(const QString &message)
{
    say(stderr, QStringLiteral("sprachwabe: ") + message);
    return Failed;
}

int usage(const QString &message)
{
    say(stderr, QStringLiteral("sprachwabe: ") + message + QStringLiteral("\nMehr mit: sprachwabe --help"));
    return Usage;
}

} // namespace commandline
