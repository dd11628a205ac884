#include "exchange/backupcommands.h"
#include "exchange/commandoutput.h"
#include "store/backups.h"
#include "store/statements.h"

#include <QDir>
#include <QFileInfo>

using namespace commandline;

namespace {
QString shownTime(const QDateTime &made) { return made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
} // namespace

int listBackupsCommand(const QStringList &args)
{
    if (!args.isEmpty())
        return usage(QStringLiteral("--sicherungen braucht keine weiteren Angaben."));
    for (const BackupCopy &copy : listBackups())
        say(stdout, QStringLiteral("%1\t%2\t%3").arg(shownTime(copy.made), reasonText(copy), copy.path));
    return Ok;
}

int restoreCommand(const QStringList &args)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return usage(QStringLiteral("--wiederherstellen braucht den Namen der Datei, die zurückgeholt werden soll."));
    const QString name = args.first();
    QString from, newName;
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usage(QStringLiteral("Nach „%1“ fehlt eine Angabe.").arg(args.at(i)));
        if (args.at(i) == QLatin1String("--aus") && from.isEmpty())
            from = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--name") && newName.isEmpty())
            newName = args.at(i + 1);
        else
            return usage(QStringLiteral("Nach dem Namen sind nur --aus KOPIE und --name NEUER_NAME erlaubt."));
    }

    QString copy;
    if (from.isEmpty()) {
        copy = newestBackupHolding(name);
        if (copy.isEmpty())
            return fail(QStringLiteral("Keine Sicherungskopie enthält eine Datei „%1“.").arg(shownName(name)));
    } else {
        // A copy by its path, or by its name in the folder of the copies.
        copy = QFileInfo(from).isFile() ? from : QDir(backupFolder()).filePath(from);
        if (!QFileInfo(copy).isFile())
            return fail(QStringLiteral("Die Sicherungskopie „%1“ gibt es nicht.").arg(shownName(from)));
    }
    restoreFile(copy, name, newName);
    const QString target = newName.isEmpty() ? name : newName;
    say(stdout, QStringLiteral("„%1“ ist aus „%2“ als „%3“ zurückgeholt.")
                    .arg(shownName(name), QDir::toNativeSeparators(copy), shownName(target)));
    return Ok;
}
