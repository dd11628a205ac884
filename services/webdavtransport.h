#pragma once
#include "services/transport.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QUrl>

class QNetworkReply;

namespace klasse {

// The class folder on a WebDAV server (a school's Nextcloud, its group folders, any
// server that speaks the protocol), through Qt Network: PROPFIND to list, GET with
// the ETag to fetch only what changed, PUT under a hidden name and MOVE into place,
// MKCOL for a folder. Every request waits for its answer; the object belongs to the
// thread that made it. The password is sent with each request and kept nowhere else.
class WebDavTransport : public Transport {
public:
    struct Options {
        // Certificates trusted beside the system's (a school's own authority).
        QList<QSslCertificate> extraAuthorities;
        int timeoutMs = 30000;
    };
    WebDavTransport(const QUrl &root, const QString &user, const QString &password, const Options &options);
    WebDavTransport(const QUrl &root, const QString &user, const QString &password)
        : WebDavTransport(root, user, password, Options{}) {}
    ~WebDavTransport() override;

    QString address() const override;
    QVector<Entry> list(const QString &folder) override;
    std::optional<Fetched> fetch(const QString &path, const QString &knownEtag = {}) override;
    void store(const QString &path, const QByteArray &data) override;
    void makeFolder(const QString &path) override;
    QVector<Listed> listMany(const QStringList &folders) override;
    QVector<FetchedOrFailed> fetchMany(const QStringList &paths) override;

private:
    struct Answer {
        int status = 0;
        QByteArray body;
        QString etag;
    };
    QUrl urlOf(const QString &path, bool folder = false) const;
    struct Request {
        QByteArray verb;
        QString path;
        bool folder = false;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    Answer send(const QByteArray &verb, const QString &path, bool folder, const QByteArray &body,
                const QList<QPair<QByteArray, QByteArray>> &headers);
    // Sends all at once and waits for every answer.
    QVector<Answer> sendAll(const QVector<Request> &requests);
    QVector<Entry> entriesOf(const Answer &answer, const QString &folder) const;
    [[noreturn]] void failWith(const Answer &answer, const QString &what) const;

    QUrl m_root;
    QByteArray m_authorization;
    Options m_options;
    QNetworkAccessManager m_manager;
};

} // namespace klasse
