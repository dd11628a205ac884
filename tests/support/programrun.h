#pragma once
#include "support/fixture.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// What one run of the real program said and how it ended (-1: it did not end normally).
struct ProgramRun {
    int code;
    QString out, err;
};

// Runs the program built at `program` without any display, from a copy that lies
// beside the fixture's database: the program takes its folder from where it lies.
inline ProgramRun runProgram(const Fixture &fx, const QString &program, const QStringList &args)
{
    const QString copy = fx.folder() + QStringLiteral("/sprachwabe");
    if (!QFile::exists(copy) && !QFile::copy(program, copy))
        return {-1, QString(), QStringLiteral("the program could not be copied beside the database")};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(copy, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString(), QStringLiteral("the program did not end within a minute")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}
