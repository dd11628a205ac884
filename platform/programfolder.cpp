#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_override;
// The unwritable data folder is to be told once per run: the quizzes open the
// database at every answer, and one message says all there is to say.
bool g_toldUnwritable = false;

// True the first time only, so that the window layer tells it once.
bool firstTimeUnwritable()
{
    if (g_toldUnwritable)
        return false;
    g_toldUnwritable = true;
    return true;
}

// Makes the data folder, private to its user when we are the ones who make it.
bool makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}
} // namespace

QString programFolder()
{
    QString folder = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString deliveredFolder()
{
    return QDir::cleanPath(programFolder() + QStringLiteral("/../../share/sprachwabe"));
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/sprachwabe");
}

UserCopy userCopyOf(const QString &deliveredFile)
{
    const QString folder = userDataFolder();
    const QString copy = folder + QLatin1Char('/') + QFileInfo(deliveredFile).fileName();
    if (QFileInfo::exists(copy))
        return {copy, {}, false};
    // QFile::copy never replaces an existing file, not even one that a second copy of
    // the program laid down a moment ago; that one is then the user's file.
    if (makeFolder(folder) && QFile::copy(deliveredFile, copy)) {
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return {copy, {}, false};
    }
    if (!QFileInfo::exists(copy))
        return {copy, folder, firstTimeUnwritable()};
    return {copy, {}, false};
}

void ProgramFolderTesting::setOverride(const QString &folder)
{
    g_override = folder;
    g_toldUnwritable = false;
}
