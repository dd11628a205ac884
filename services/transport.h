#pragma once
#include "platform/apperror.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The class folder as the program reaches it: on a WebDAV server or in a folder of
// this machine that the school's sync client or a network mount keeps. Both speak
// through the one interface below; paths are relative to the class folder, their
// parts joined by "/". No window and no database here.
namespace klasse {

// How a request failed. Each reaches the pupil as its own German sentence, because
// each asks something else of him: a password, the teacher, patience, the admin.
enum class Failure {
    Unauthorized, // 401: user name or password wrong
    Forbidden,    // 403: the server refuses the right
    NotFound,     // 404
    Conflict,     // 409: the folder above is missing
    ServerFull,   // 507 or a full disk
    Unreachable,  // no connection, refused, timed out
    Certificate,  // the server's certificate is not valid
    PlainHttp,    // an unencrypted address nobody confirmed
    Other,
};

// The error codes the windows' traps see, one per failure.
inline constexpr int ErrorCodeBase = 3900;

class TransportError : public AppError {
public:
    TransportError(Failure failure, const QString &description, int status = 0)
        : AppError(ErrorCodeBase + int(failure), description), m_failure(failure), m_status(status) {}
    Failure failure() const { return m_failure; }
    int status() const { return m_status; } // the HTTP status, 0 without one

private:
    Failure m_failure;
    int m_status;
};

// The German sentence for a failure; `what` names the file or folder, `detail`
// (certificates, other statuses) says more.
QString failureText(Failure failure, const QString &what, const QString &detail = {});

// A path inside the class folder as it may go into a request: parts that are not
// empty, not "." or "..", no backslash and no control character. Throws
// TransportError (Other) for anything else, so a name from the server or the
// command line never reaches outside the class folder.
QString checkedPath(const QString &path);

struct Entry {
    QString name;       // the last part of its path
    bool folder = false;
    QString etag;       // changes whenever the content changes
    qint64 size = 0;
};

struct Fetched {
    QByteArray data;
    QString etag;
};

class Transport {
public:
    virtual ~Transport() = default;

    // The address as the pupil gave it, for messages.
    virtual QString address() const = 0;
    // The entries of a folder, the folder itself not included.
    virtual QVector<Entry> list(const QString &folder) = 0;
    // A file; nothing when it still carries `knownEtag`, so that an unchanged list
    // costs no transfer.
    virtual std::optional<Fetched> fetch(const QString &path, const QString &knownEtag = {}) = 0;
    // Writes a file whole: first under a hidden name in the same folder, then moved
    // over the name, so that a reader sees the old file or the new one, never half.
    virtual void store(const QString &path, const QByteArray &data) = 0;
    // Makes a folder; one that is already there is fine.
    virtual void makeFolder(const QString &path) = 0;

    // Many folders or files at once, in the order asked (a server answers them side
    // by side, which a teacher's class of thirty folders needs). A folder or file
    // that failed holds its error; the others are there.
    struct Listed {
        QVector<Entry> entries;
        std::optional<TransportError> error;
    };
    virtual QVector<Listed> listMany(const QStringList &folders);
    struct FetchedOrFailed {
        Fetched fetched;
        std::optional<TransportError> error;
    };
    virtual QVector<FetchedOrFailed> fetchMany(const QStringList &paths);

    // Runs between writing the hidden file and moving it into place; the tests stop
    // the server there.
    std::function<void()> beforeMove;
};

// The hidden name a file is written under before it is moved into place. One per
// file, so that an upload cut short leaves one leftover that the next one replaces.
QString temporaryPathOf(const QString &path);
// Whether a name in a folder is such a leftover or another hidden file.
inline bool isHiddenName(const QString &name) { return name.startsWith(QLatin1Char('.')); }

// A class folder on this machine (mounted or synced).
class LocalFolderTransport : public Transport {
public:
    explicit LocalFolderTransport(const QString &folder);
    QString address() const override { return m_root; }
    QVector<Entry> list(const QString &folder) override;
    std::optional<Fetched> fetch(const QString &path, const QString &knownEtag = {}) override;
    void store(const QString &path, const QByteArray &data) override;
    void makeFolder(const QString &path) override;

private:
    QString m_root;
    QString pathOf(const QString &relative) const;
};

} // namespace klasse
