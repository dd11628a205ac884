/*
 * Talks WebDAV to one server root through a single QNetworkAccessManager. Each public operation
 * builds one or more Request values, and sendAll sends them together, then runs a local event loop
 * until every reply has finished. The raw status, body and ETag come back as Answer values.
 * Failures below HTTP are folded into two negative status codes, so failWith can turn any
 * unsuccessful Answer into a TransportError with a worded reason. list and listMany parse the
 * multistatus XML in entriesOf, fetch uses If-None-Match to skip unchanged files, and store
 * uploads under a temporary name before moving over the target.
 */
#include "services/webdavtransport.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QXmlStreamReader>

namespace klasse {
namespace {
// What a failed connection means for the pupil. The reply's own words are English.
QString certificateProblem(const QList<QSslError> &errors)
{
    // Returns the wording for the first error in the list whose kind is known. Unknown kinds are
    // skipped and the loop goes on to the next error. An empty list, as when the handshake failed
    // without an sslErrors signal, falls through to the general phrase at the end.
    for (const QSslError &e : errors) {
        switch (e.error()) {
        case QSslError::CertificateExpired: return QStringLiteral("es ist abgelaufen");
        case QSslError::CertificateNotYetValid: return QStringLiteral("es gilt noch nicht");
        case QSslError::HostNameMismatch: return QStringLiteral("es gehört zu einem anderen Servernamen");
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            return QStringLiteral("es stammt von keiner vertrauenswürdigen Stelle");
        case QSslError::CertificateRevoked: return QStringLiteral("es wurde zurückgezogen");
        default: break;
        }
    }
    return QStringLiteral("es kann nicht geprüft werden");
}

// Negative values can never be HTTP codes, so they mark replies that ended with status 0: either a
// certificate problem or any other failure to get an answer at all.
constexpr int CertificateFailed = -1;
constexpr int ConnectionFailed = -2;

// Asks only for the resource type, ETag and length, the three properties entriesOf reads from each
// response.
const QByteArray PropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/><d:getcontentlength/></d:prop></d:propfind>";
} // namespace

WebDavTransport::WebDavTransport(const QUrl &root, const QString &user, const QString &password, const Options &options)
    : m_root(root), m_options(options)
{
    // Credentials in the URL are dropped, so they travel only in the Authorization header. The
    // path gets a trailing slash so that urlOf can append relative parts, e.g. /dav/klasse becomes
    // /dav/klasse/.
    m_root.setUserInfo(QString());
    if (!m_root.path().endsWith(QLatin1Char('/')))
        m_root.setPath(m_root.path() + QLatin1Char('/'));
    // Basic authentication with every request: the server answers 401 or 403 at
    // once instead of asking first, and the answer tells the two apart.
    m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    // Redirects are not followed, so a 3xx reply reaches failWith with its own status and ends as
    // Failure::Other.
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

WebDavTransport::~WebDavTransport() = default;

QString WebDavTransport::address() const { return m_root.toDisplayString(); }

// Each segment of the checked path is percent-encoded on its own, e.g. "Lektion 3/a#b" becomes
// "Lektion%203/a%23b". A trailing slash is kept only when folder is true. An empty path yields the
// root itself.
QUrl WebDavTransport::urlOf(const QString &path, bool folder) const
{
    QByteArray encoded;
    if (!path.isEmpty()) {
        for (const QString &part : checkedPath(path).split(QLatin1Char('/')))
            encoded += QUrl::toPercentEncoding(part) + '/';
        if (!folder)
            encoded.chop(1);
    }
    QUrl url = m_root;
    // Both the root's path and the appended part are already encoded, and TolerantMode takes the
    // existing escapes as they are instead of encoding the '%' a second time.
    url.setPath(m_root.path(QUrl::FullyEncoded) + QString::fromLatin1(encoded), QUrl::TolerantMode);
    return url;
}

// A single request is a batch of one, so it gets the same waiting and status mapping as sendAll.
WebDavTransport::Answer WebDavTransport::send(const QByteArray &verb, const QString &path, bool folder,
                                              const QByteArray &body,
                                              const QList<QPair<QByteArray, QByteArray>> &headers)
{
    return sendAll({Request{verb, path, folder, body, headers}}).first();
}

QVector<WebDavTransport::Answer> WebDavTransport::sendAll(const QVector<Request> &requests)
{
    // Every address is checked before the first request leaves.
    QVector<QUrl> urls;
    for (const Request &r : requests)
        urls.append(urlOf(r.path, r.folder));
    // answers and sslErrors are indexed like requests, so each finished handler writes only its
    // own slot. The result keeps request order whatever order the replies arrive in.
    QVector<Answer> answers(requests.size());
    QVector<QList<QSslError>> sslErrors(requests.size());
    QEventLoop loop;
    // Counts the replies not yet finished; the last finished handler brings it to zero and quits
    // the loop. With no requests it starts at 0 and the loop is never entered.
    int open = int(requests.size());
    for (int i = 0; i < requests.size(); ++i) {
        const Request &r = requests[i];
        QNetworkRequest request(urls[i]);
        request.setRawHeader("Authorization", m_authorization);
        for (const auto &[name, value] : r.headers)
            request.setRawHeader(name, value);
        // The timeout in milliseconds comes from Options (30000 by default). A reply that stalls
        // longer ends without an HTTP status and is reported as ConnectionFailed.
        request.setTransferTimeout(m_options.timeoutMs);
        // Always goes to the network, so that a cached copy cannot stand in for a newer listing or
        // ETag.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // Extra authorities are added to a copy of the default configuration, so the system's
        // roots stay trusted beside them.
        if (!m_options.extraAuthorities.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(m_options.extraAuthorities);
            request.setSslConfiguration(ssl);
        }
        QNetworkReply *reply = m_manager.sendCustomRequest(request, r.verb, r.body);
        // Keeps the SSL errors of this request, so the finished handler can tell whether a missing
        // status came from the certificate.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [&sslErrors, i](const QList<QSslError> &e) { sslErrors[i] = e; });
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, i] {
            Answer &a = answers[i];
            // A reply without any HTTP answer has no status attribute and gives 0, which is then
            // replaced by one of the two negative codes.
            a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            a.body = reply->readAll();
            a.etag = QString::fromLatin1(reply->rawHeader("ETag"));
            if (a.status == 0) {
                if (reply->error() == QNetworkReply::SslHandshakeFailedError || !sslErrors[i].isEmpty()) {
                    a.status = CertificateFailed;
                    // For a certificate failure the body carries the German reason instead of
                    // reply data, and failWith passes it into the message.
                    a.body = certificateProblem(sslErrors[i]).toUtf8();
                } else {
                    a.status = ConnectionFailed;
                }
            }
            // Uses deleteLater, not delete, because this runs inside the reply's own finished
            // signal.
            reply->deleteLater();
            if (--open == 0)
                loop.quit();
        });
    }
    if (open > 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answers;
}

// Maps an Answer to a TransportError and always throws. The host names the server for connection
// and certificate failures, and `what` names the path for the HTTP cases. Example: 507 gives
// ServerFull, 502 gives Unreachable with 502 kept as its code, and 500 gives Other with "Antwort
// 500 des Servers".
void WebDavTransport::failWith(const Answer &a, const QString &what) const
{
    const QString host = m_root.host();
    switch (a.status) {
    case CertificateFailed:
        throw TransportError(Failure::Certificate, failureText(Failure::Certificate, host, QString::fromUtf8(a.body)));
    case ConnectionFailed:
        throw TransportError(Failure::Unreachable, failureText(Failure::Unreachable, host));
    case 401: throw TransportError(Failure::Unauthorized, failureText(Failure::Unauthorized, what), 401);
    case 403: throw TransportError(Failure::Forbidden, failureText(Failure::Forbidden, what), 403);
    case 404: throw TransportError(Failure::NotFound, failureText(Failure::NotFound, what), 404);
    case 409: throw TransportError(Failure::Conflict, failureText(Failure::Conflict, what), 409);
    case 507: throw TransportError(Failure::ServerFull, failureText(Failure::ServerFull, what), 507);
    default: break;
    }
    // A gateway that cannot reach the server behind it is as good as no server.
    if (a.status == 502 || a.status == 503 || a.status == 504)
        throw TransportError(Failure::Unreachable, failureText(Failure::Unreachable, host), a.status);
    throw TransportError(Failure::Other, failureText(Failure::Other, what, QStringLiteral("Antwort %1 des Servers").arg(a.status)),
                         a.status);
}

// Depth 1 asks for the folder and its direct children only; entriesOf then drops the folder's own
// response.
QVector<Entry> WebDavTransport::list(const QString &folder)
{
    const Answer a = send("PROPFIND", folder, true, PropfindBody,
                          {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
    return entriesOf(a, folder);
}

// Streams the multistatus XML: for each DAV response it gathers href, ETag, length and the
// collection flag, then appends an Entry when the response closes. own is the folder's decoded
// path, which is used to skip the folder itself.
QVector<Entry> WebDavTransport::entriesOf(const Answer &a, const QString &folder) const
{
    if (a.status != 207)
        failWith(a, folder);
    const QString own = urlOf(folder, true).path(QUrl::FullyDecoded);
    QVector<Entry> out;
    QXmlStreamReader xml(a.body);
    Entry entry;
    QString href;
    bool okProps = false;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            text.clear();
            // Start elements from other namespaces change no state, but text was already cleared
            // above, so their content does not run into the next DAV value.
            if (xml.namespaceUri() != QLatin1String("DAV:"))
                continue;
            if (xml.name() == QLatin1String("response")) {
                entry = Entry{};
                href.clear();
            } else if (xml.name() == QLatin1String("collection")) {
                entry.folder = true;
            } else if (xml.name() == QLatin1String("propstat")) {
                okProps = false;
            }
        } else if (xml.isCharacters()) {
            // Character data can arrive in several pieces, so it is collected here and trimmed
            // only when its element ends.
            text += xml.text();
        } else if (xml.isEndElement() && xml.namespaceUri() == QLatin1String("DAV:")) {
            const auto name = xml.name();
            if (name == QLatin1String("href")) {
                href = QUrl(text.trimmed()).path(QUrl::FullyDecoded);
            } else if (name == QLatin1String("getetag")) {
                entry.etag = text.trimmed();
            } else if (name == QLatin1String("getcontentlength")) {
                // An empty or non-numeric length gives 0 through toLongLong.
                entry.size = text.trimmed().toLongLong();
            } else if (name == QLatin1String("status")) {
                okProps = okProps || text.contains(QLatin1String(" 200 "));
            } else if (name == QLatin1String("response")) {
                // Trailing slashes are chopped on both sides because the folder may be listed with
                // or without one. Example: own /dav/k/ and href /dav/k are both /dav/k, so that
                // response is skipped; href /dav/k/Lektion_3/ gives the name Lektion_3.
                QString path = href;
                if (path.endsWith(QLatin1Char('/')))
                    path.chop(1);
                QString ownPath = own;
                if (ownPath.endsWith(QLatin1Char('/')))
                    ownPath.chop(1);
                if (path != ownPath && !path.isEmpty()) {
                    entry.name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
                    out.append(entry);
                }
            }
            // Clearing after every DAV end element keeps the text of an inner element, such as
            // href, out of the next value.
            text.clear();
        }
    }
    // A malformed or truncated body stops the loop with an error. Entries parsed before that point
    // are dropped, and Failure::Other is thrown instead.
    if (xml.hasError())
        throw TransportError(Failure::Other, failureText(Failure::Other, folder, QStringLiteral("unlesbare Antwort des Servers")));
    return out;
}

// All PROPFINDs go out together. A failing folder becomes a Listed carrying its error instead of
// stopping the others, and out follows the order of folders.
QVector<Transport::Listed> WebDavTransport::listMany(const QStringList &folders)
{
    QVector<Request> requests;
    for (const QString &folder : folders)
        requests.append({"PROPFIND", folder, true, PropfindBody,
                         {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}}});
    const QVector<Answer> answers = sendAll(requests);
    QVector<Listed> out;
    for (int i = 0; i < answers.size(); ++i) {
        try {
            out.append({entriesOf(answers[i], folders[i]), std::nullopt});
        } catch (const TransportError &e) {
            out.append({{}, e});
        }
    }
    return out;
}

// Plain GETs without If-None-Match, so only 200 counts as success. failWith is called only to
// build the error, which is caught and stored in that path's slot.
QVector<Transport::FetchedOrFailed> WebDavTransport::fetchMany(const QStringList &paths)
{
    QVector<Request> requests;
    for (const QString &path : paths)
        requests.append({"GET", path, false, {}, {}});
    const QVector<Answer> answers = sendAll(requests);
    QVector<FetchedOrFailed> out;
    for (int i = 0; i < answers.size(); ++i) {
        if (answers[i].status == 200) {
            out.append({{answers[i].body, answers[i].etag}, std::nullopt});
            continue;
        }
        try {
            failWith(answers[i], paths[i]);
        } catch (const TransportError &e) {
            out.append({{}, e});
        }
    }
    return out;
}

// With a known ETag the server may answer 304, and nullopt then means the copy already held is
// current. Without one, success is always a full 200 body.
std::optional<Fetched> WebDavTransport::fetch(const QString &path, const QString &knownEtag)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!knownEtag.isEmpty())
        headers.append({"If-None-Match", knownEtag.toLatin1()});
    const Answer a = send("GET", path, false, {}, headers);
    if (a.status == 304)
        return std::nullopt;
    if (a.status != 200)
        failWith(a, path);
    return Fetched{a.body, a.etag};
}

void WebDavTransport::store(const QString &path, const QByteArray &data)
{
    // The data is first PUT under a temporary name and then MOVEd over the target with Overwrite
    // T, so a broken upload leaves the target as it was. Errors in either step name the target
    // path, not the temporary one.
    const QString temporary = temporaryPathOf(checkedPath(path));
    const Answer put = send("PUT", temporary, false, data, {{"Content-Type", "application/octet-stream"}});
    if (put.status != 201 && put.status != 204 && put.status != 200)
        failWith(put, path);
    // An optional hook that runs only after the upload has succeeded and before the move.
    if (beforeMove)
        beforeMove();
    const Answer moved = send("MOVE", temporary, false, {},
                              {{"Destination", urlOf(path).toEncoded()}, {"Overwrite", "T"}});
    // 201 means the target was created and 204 that an existing one was replaced.
    if (moved.status != 201 && moved.status != 204)
        failWith(moved, path);
}

void WebDavTransport::makeFolder(const QString &path)
{
    const Answer a = send("MKCOL", path, true, {}, {});
    // 405: the folder is there already.
    if (a.status == 201 || a.status == 405)
        return;
    failWith(a, path);
}

} // namespace klasse
