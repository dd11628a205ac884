#include "platform/programfolder.h"

#include <QCoreApplication>

namespace {
QString g_override;
}

QString programFolder()
{
    QString folder = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void ProgramFolderTesting::setOverride(const QString &folder) { g_override = folder; }
