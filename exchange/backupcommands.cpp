#include "exchange/backupcommands.h"
#include "store/backups.h"
#include "store/statements.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {
void say(FILE *stream, const QString &text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int refuse(const QString &message)
{
    say(stderr, QStringLiteral("sprachwabe: ") + message);
    return 1;
}

int wrongCall(const QString &message)
{
    say(stderr, QStringLiteral("sprachwabe: ") + message + QStringLiteral("\nMehr mit: sprachwabe --help"));
    return 2;
}

QString shownTime(const QDateTime &made) { return made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
} // namespace

int listBackupsCommand(const QStringList &args)
{
    if (!args.isEmpty())
        return wrongCall(QStringLiteral("--sicherungen braucht keine weiteren Angaben."));
    for (const BackupCopy &copy : listBackups())
        say(stdout, QStringLiteral("%1\t%2\t%3").arg(shownTime(copy.made), reasonText(copy), copy.path));
    return 0;
}

int restoreCommand(const QStringList &args)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return wrongCall(QStringLiteral("--wiederherstellen braucht den Namen der Datei, die zurückgeholt werden soll."));
    const QString name = args.first();
    QString from, newName;
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return wrongCall(QStringLiteral("Nach „%1“ fehlt eine Angabe.").arg(args.at(i)));
        if (args.at(i) == QLatin1String("--aus") && from.isEmpty())
            from = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--name") && newName.isEmpty())
            newName = args.at(i + 1);
        else
            return wrongCall(QStringLiteral("Nach dem Namen sind nur --aus KOPIE und --name NEUER_NAME erlaubt."));
    }

    QString copy;
    if (from.isEmpty()) {
        copy = newestBackupHolding(name);
        if (copy.isEmpty())
            return refuse(QStringLiteral("Keine Sicherungskopie enthält eine Datei „%1“.").arg(shownName(name)));
    } else {
        // A copy by its path, or by its name in the folder of the copies.
        copy = QFileInfo(from).isFile() ? from : QDir(backupFolder()).filePath(from);
        if (!QFileInfo(copy).isFile())
            return refuse(QStringLiteral("Die Sicherungskopie „%1“ gibt es nicht.").arg(shownName(from)));
    }
    restoreFile(copy, name, newName);
    const QString target = newName.isEmpty() ? name : newName;
    say(stdout, QStringLiteral("„%1“ ist aus „%2“ als „%3“ zurückgeholt.")
                    .arg(shownName(name), QDir::toNativeSeparators(copy), shownName(target)));
    return 0;
}
