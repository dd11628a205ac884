/*
 * Lists the backup copies and restores one file from a copy, for the command line. Listing checks
 * each copy from listBackups and prints one tab-separated line for it. Restoring reads the file's
 * name and optional option pairs, then finds a copy: either the newest one holding that name, or
 * the one given by path or by its name in the backup folder. It then calls restoreFile and reports
 * what came back.
 */
#include "exchange/backupcommands.h"
#include "exchange/commandoutput.h"
#include "store/backups.h"
#include "store/exchange.h"
#include "store/statements.h"
#include "services/wording.h"

#include <QDir>
#include <QFileInfo>

using namespace commandline;

namespace {
// Seconds are shown, so two copies made in the same minute still show different times.
QString shownTime(const QDateTime &made) { return made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
} // namespace

int listBackupsCommand(const QStringList &args)
{
    if (!args.isEmpty())
        return usage(QStringLiteral("--sicherungen braucht keine weiteren Angaben."));
    // A folder that cannot be read is refused, never shown as an empty list.
    for (const BackupCopy &copy : listBackups()) {
        QString reason = reasonText(copy);
        // A copy that is not whole gets its state added after the reason, as "reason (state)".
        if (const CopyState state = checkCopy(copy.path); state != CopyState::Whole)
            reason += QStringLiteral(" (%1)").arg(copyStateText(state));
        say(stdout, QStringLiteral("%1\t%2\t%3").arg(shownTime(copy.made), reason, shownPath(copy.path)));
    }
    return Ok;
}

int restoreCommand(const QStringList &args)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return usage(QStringLiteral("--wiederherstellen braucht den Namen der Datei, die zurückgeholt werden soll."));
    const QString name = args.first();
    QString from, newName;
    // The options after the name come in pairs, so i steps by two from 1. For ["a", "--aus"], i +
    // 1 is 2, which is not below the size, so the call is refused. A second --aus or --name falls
    // through to the final refusal, because its field is already set.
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
        // Without --aus, an empty result means that no copy holds the name.
        copy = newestBackupHolding(name);
        if (copy.isEmpty())
            return fail(QStringLiteral("Keine Sicherungskopie enthält eine Datei „%1“.").arg(shownName(name)));
    } else {
        // A copy by its path, or by its name in the folder of the copies.
        copy = QFileInfo(from).isFile() ? from : QDir(backupFolder()).filePath(from);
        if (!QFileInfo(copy).isFile())
            return fail(QStringLiteral("Die Sicherungskopie „%1“ gibt es nicht.").arg(shownName(from)));
    }
    const RestoredFile restored = restoreFile(copy, name, newName);
    // The restored file's name in the message: the new name when one was given.
    const QString target = newName.isEmpty() ? name : newName;
    say(stdout, QStringLiteral("„%1“ ist aus „%2“ als „%3“ zurückgeholt: %4.")
                    .arg(shownName(name), shownPath(copy), shownName(target), restoredCounts(restored)));
    return Ok;
}
