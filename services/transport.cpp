/*
 * Supplies the German failure sentences, the check every relative path passes, and default
 * one-by-one versions of the many-at-once requests. It also implements the transport for a class
 * folder on this machine. That transport joins checked paths to its root and builds etags from
 * size and modification time. It writes by filling a hidden temporary file and renaming it over
 * the target, and it turns errno values into Failure kinds.
 */
#include "services/transport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace klasse {

// Other has no sentence of its own. It falls to the general one, with `detail` in parentheses when
// given: Other, "listen", "Status 500" gives "Der Zugriff auf „listen“ ist fehlgeschlagen (Status
// 500)."
QString failureText(Failure failure, const QString &what, const QString &detail)
{
    switch (failure) {
    case Failure::Unauthorized:
        return QStringLiteral("Der Server hat die Anmeldung abgelehnt: Benutzername oder Passwort falsch.");
    case Failure::Forbidden:
        return QStringLiteral("Der Server verweigert den Zugriff auf „%1“: keine Berechtigung.").arg(what);
    case Failure::NotFound:
        return QStringLiteral("„%1“ gibt es im Klassenordner nicht.").arg(what);
    case Failure::Conflict:
        return QStringLiteral("Der Ordner für „%1“ fehlt im Klassenordner.").arg(what);
    case Failure::ServerFull:
        return QStringLiteral("Auf dem Server ist kein Platz mehr frei; „%1“ konnte nicht gespeichert werden.").arg(what);
    case Failure::Unreachable:
        return QStringLiteral("Der Server „%1“ ist nicht erreichbar. Bitte prüfe die Netzwerkverbindung.").arg(what);
    case Failure::Certificate:
        return QStringLiteral("Das Zertifikat des Servers „%1“ ist nicht gültig (%2). Sprachwabe hat keine Verbindung "
                              "aufgebaut.")
            .arg(what, detail);
    case Failure::PlainHttp:
        return QStringLiteral("Die Adresse „%1“ ist nicht verschlüsselt (http statt https). Sprachwabe sendet dorthin "
                              "nur, wenn du das im Fenster „Klasse…“ einmal bestätigt hast.")
            .arg(what);
    case Failure::Other:
        break;
    }
    return detail.isEmpty() ? QStringLiteral("Der Zugriff auf „%1“ ist fehlgeschlagen.").arg(what)
                            : QStringLiteral("Der Zugriff auf „%1“ ist fehlgeschlagen (%2).").arg(what, detail);
}

QString checkedPath(const QString &path)
{
    // Splitting on "/" turns an empty path, a leading or trailing slash, or "a//b" into an empty
    // part, which is rejected. So is "listen/../x".
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        bool bad = part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
                   || part.contains(QLatin1Char('\\'));
        // Unicode categories Cc and Cf, which can hide characters in a name.
        for (QChar c : part)
            bad = bad || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        if (bad)
            throw TransportError(Failure::Other, QStringLiteral("„%1“ ist kein erlaubter Name im Klassenordner.").arg(path));
    }
    // A good path is returned as given, so the call can wrap a path inline.
    return path;
}

QVector<Transport::Listed> Transport::listMany(const QStringList &folders)
{
    QVector<Listed> out;
    for (const QString &folder : folders) {
        // Folders are listed in turn. A TransportError is kept with its folder so the others still
        // run, while any other exception ends the whole call.
        try {
            out.append({list(folder), std::nullopt});
        } catch (const TransportError &e) {
            out.append({{}, e});
        }
    }
    return out;
}

QVector<Transport::FetchedOrFailed> Transport::fetchMany(const QStringList &paths)
{
    QVector<FetchedOrFailed> out;
    for (const QString &path : paths) {
        try {
            // No known etag is passed, so the fetch is expected to return the file.
            out.append({*fetch(path), std::nullopt});
        } catch (const TransportError &e) {
            out.append({{}, e});
        }
    }
    return out;
}

QString temporaryPathOf(const QString &path)
{
    // "listen/Tiere.kvtml" becomes "listen/.Tiere.kvtml.hochladen". Without a slash, lastIndexOf
    // gives -1, so "Tiere.kvtml" becomes ".Tiere.kvtml.hochladen".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1) + QStringLiteral(".hochladen");
}

namespace {
// A file of 120 bytes last changed 5000 ms after the epoch gives "120-5000".
QString etagOf(const QFileInfo &info)
{
    // Size and time of the last change to the millisecond: what a synced folder
    // changes whenever the file changes.
    return QStringLiteral("%1-%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

[[noreturn]] void failLocally(const QString &what, int error)
{
    if (error == EACCES || error == EPERM || error == EROFS)
        throw TransportError(Failure::Forbidden, failureText(Failure::Forbidden, what));
    if (error == ENOSPC || error == EDQUOT)
        throw TransportError(Failure::ServerFull, failureText(Failure::ServerFull, what));
    if (error == ENOENT || error == ENOTDIR)
        throw TransportError(Failure::NotFound, failureText(Failure::NotFound, what));
    throw TransportError(Failure::Other, failureText(Failure::Other, what, QString::fromLocal8Bit(std::strerror(error))));
}
} // namespace

// cleanPath drops a trailing slash, so pathOf joins root and path with exactly one.
LocalFolderTransport::LocalFolderTransport(const QString &folder) : m_root(QDir::cleanPath(folder)) {}

QString LocalFolderTransport::pathOf(const QString &relative) const
{
    // checkedPath throws before anything on disk is touched.
    return m_root + QLatin1Char('/') + checkedPath(relative);
}

QVector<Entry> LocalFolderTransport::list(const QString &folder)
{
    const QString path = pathOf(folder);
    const QFileInfo info(path);
    // A missing path and a file where a folder is wanted both report NotFound.
    if (!info.isDir())
        throw TransportError(Failure::NotFound, failureText(Failure::NotFound, folder));
    if (!info.isReadable())
        throw TransportError(Failure::Forbidden, failureText(Failure::Forbidden, folder));
    QVector<Entry> out;
    // Hidden names are included, so upload leftovers show up for isHiddenName to filter. Entries
    // are sorted by name, and folders carry an empty etag and size 0.
    const QFileInfoList found =
        QDir(path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &f : found)
        out.append({f.fileName(), f.isDir(), f.isDir() ? QString() : etagOf(f), f.isDir() ? 0 : f.size()});
    return out;
}

std::optional<Fetched> LocalFolderTransport::fetch(const QString &path, const QString &knownEtag)
{
    QFile file(pathOf(path));
    const QFileInfo info(file);
    if (!info.isFile())
        throw TransportError(Failure::NotFound, failureText(Failure::NotFound, path));
    const QString etag = etagOf(info);
    // The etag comes from metadata, so an unchanged file is never opened.
    if (!knownEtag.isEmpty() && etag == knownEtag)
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        failLocally(path, file.error() == QFileDevice::PermissionsError ? EACCES : EIO);
    return Fetched{file.readAll(), etag};
}

void LocalFolderTransport::store(const QString &path, const QByteArray &data)
{
    const QString target = pathOf(path);
    const QString temporary = pathOf(temporaryPathOf(path));
    std::FILE *f = std::fopen(QFile::encodeName(temporary).constData(), "wb");
    if (!f)
        failLocally(path, errno);
    const bool written = std::fwrite(data.constData(), 1, size_t(data.size()), f) == size_t(data.size());
    // errno is saved right away because fclose may change it.
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        // If the write succeeded, the close must have failed, so its errno is the one that counts.
        const int error = written ? errno : writeError;
        // The target is left untouched; only the partial temporary file goes.
        QFile::remove(temporary);
        failLocally(path, error);
    }
    if (beforeMove)
        beforeMove();
    // rename() replaces the old file in one step, as a WebDAV MOVE with Overwrite does.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(temporary);
        failLocally(path, error);
    }
}

void LocalFolderTransport::makeFolder(const QString &path)
{
    const QString full = pathOf(path);
    // An existing folder is fine, as the interface promises.
    if (QFileInfo(full).isDir())
        return;
    // mkdir makes one level only. When it fails, an existing parent is taken to mean Forbidden and
    // a missing one NotFound.
    if (!QDir().mkdir(full))
        failLocally(path, QFileInfo(QFileInfo(full).absolutePath()).isDir() ? EACCES : ENOENT);
}

} // namespace klasse
