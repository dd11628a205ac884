#pragma once
#include <QString>

// The folder the program runs from, without a trailing separator. The help file lies
// here, and in the portable layout the database too. Tests point it at a folder of
// their own.
QString programFolder();

// Where an installed program finds the files delivered with it: the program lies in
// <prefix>/lib/sprachwabe, its delivered files in <prefix>/share/sprachwabe. Formed
// from the program folder, so an installation works under any prefix.
QString deliveredFolder();

// The user's own data folder on an installed system: sprachwabe in the XDG data home
// (~/.local/share/sprachwabe unless XDG_DATA_HOME says otherwise).
QString userDataFolder();

// The user's own copy of a delivered file in his data folder. Laid down from the
// delivered file the first time (readable by him alone) and never overwritten
// afterwards. When it cannot be laid down (the folder cannot be made or written), the
// copy's path comes back all the same, and whoever opens it reports the missing file
// as for any other; the folder comes back too, so that the window layer can tell the
// user why (once: `tellNow` is true only the first time). The delivered file itself
// is no way out: the database keeps its log beside itself, which a read-only folder
// does not allow.
struct UserCopy {
    QString path;
    QString unwritableFolder; // empty: the copy is there
    bool tellNow = false;
};
UserCopy userCopyOf(const QString &deliveredFile);

namespace ProgramFolderTesting {
// Empty: back to the real folder. A new folder is a new start: the notice about an
// unwritable data folder is shown again.
void setOverride(const QString &folder);
}
