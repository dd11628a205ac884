/*
 * Keeps the class account in QSettings, turns class addresses into one id each, checks addresses,
 * records per id that plain HTTP was confirmed, opens the matching transport, and reads, writes
 * and deletes the password in the desktop keyring through blocking QtKeychain jobs. The class id
 * links these parts: the keyring key and the plain-HTTP confirmations both use it, so two
 * spellings of one address share them.
 */
#include "services/classaccount.h"
#include "services/classfolder.h"
#include "services/webdavtransport.h"

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QHostAddress>
#include <QSettings>
#include <QUrl>

#include <qt6keychain/keychain.h>

namespace klasse {
namespace {
// Each call opens the same organisation and application scope, so every function here reads and
// writes one settings store.
QSettings settings() { return QSettings(QStringLiteral("Sprachwabe"), QStringLiteral("Klasse")); }

bool isLocalFolder(const QString &address)
{
    // A leading "/" or a file: URL means a folder of this machine; anything else goes on as a web
    // address.
    return address.startsWith(QLatin1Char('/')) || address.startsWith(QLatin1String("file:"));
}

QString folderOf(const QString &address)
{
    return address.startsWith(QLatin1String("file:")) ? QUrl(address).toLocalFile() : address;
}

bool isThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

const QString KeyringService = QStringLiteral("Sprachwabe-Klasse");
// User name plus class id, so one user in two classes, or two users of one class, get separate
// keyring entries.
QString keyringKey(const Account &account) { return account.user + QLatin1Char('@') + classIdOf(account.address); }
} // namespace

Account savedAccount()
{
    QSettings s = settings();
    return {s.value(QStringLiteral("Adresse")).toString(), s.value(QStringLiteral("Benutzer")).toString()};
}

void saveAccount(const Account &account)
{
    QSettings s = settings();
    s.setValue(QStringLiteral("Adresse"), account.address);
    s.setValue(QStringLiteral("Benutzer"), account.user);
    s.sync();
}

QString classIdOf(const QString &address)
{
    // cleanPath folds "//", "." and a trailing "/", so two spellings of one folder give one id.
    if (isLocalFolder(address))
        return QDir::cleanPath(folderOf(address));
    // Blanks and user info go, and scheme and host are lowercased while the path keeps its case;
    // trailing slashes are then cut, so an upper-case host or a final "/" still yields the same id
    // as the plain form.
    QUrl url(address.trimmed());
    url.setUserInfo(QString());
    url.setScheme(url.scheme().toLower());
    url.setHost(url.host().toLower());
    QString id = url.toString(QUrl::FullyEncoded);
    while (id.endsWith(QLatin1Char('/')))
        id.chop(1);
    return id;
}

bool needsPlainHttpConfirmation(const QString &address)
{
    const QUrl url(address.trimmed());
    // Plain HTTP to this machine needs no confirmation; the scheme comparison ignores case.
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && !isThisMachine(url.host());
}

bool plainHttpConfirmed(const QString &address)
{
    // Compared by class id, so a confirmation given for one spelling of the address holds for the
    // other spellings too.
    return settings().value(QStringLiteral("Unverschluesselt")).toStringList().contains(classIdOf(address));
}

void confirmPlainHttp(const QString &address)
{
    QSettings s = settings();
    QStringList confirmed = s.value(QStringLiteral("Unverschluesselt")).toStringList();
    // The id is added only once; confirming again rewrites the same list.
    if (!confirmed.contains(classIdOf(address)))
        confirmed.append(classIdOf(address));
    s.setValue(QStringLiteral("Unverschluesselt"), confirmed);
    s.sync();
}

QString addressProblem(const QString &address)
{
    // Checks run in order and the first one that fails gives the message: empty, a local folder
    // that is missing, not an http(s) URL with a host, user info in the URL.
    const QString a = address.trimmed();
    if (a.isEmpty())
        return QStringLiteral("Bitte gib die Adresse des Klassenordners an.");
    if (isLocalFolder(a))
        return QFileInfo(folderOf(a)).isDir()
                   ? QString()
                   : QStringLiteral("Den Ordner „%1“ gibt es auf diesem Rechner nicht.").arg(folderOf(a));
    // StrictMode makes QUrl reject characters it would otherwise accept, so such an address gets
    // the "keine Adresse" message.
    const QUrl url(a, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty())
        return QStringLiteral("„%1“ ist keine Adresse eines Klassenordners. Sie beginnt mit https:// (oder ist ein "
                              "Ordner dieses Rechners, der mit / beginnt).")
            .arg(a);
    // A user name or password inside the URL is refused; openTransport receives both separately.
    if (!url.userInfo().isEmpty())
        return QStringLiteral("Bitte schreib Benutzername und Passwort nicht in die Adresse.");
    return {};
}

std::unique_ptr<Transport> openTransport(const QString &address, const QString &user, const QString &password,
                                         const OpenOptions &options)
{
    // The order matters: a broken address fails first, a local folder then opens with no user name
    // check, and only web addresses go on to the plain-HTTP confirmation and the user name rules.
    if (const QString problem = addressProblem(address); !problem.isEmpty())
        throw TransportError(Failure::Other, problem);
    if (isLocalFolder(address.trimmed()))
        return std::make_unique<LocalFolderTransport>(folderOf(address.trimmed()));
    if (needsPlainHttpConfirmation(address) && !plainHttpConfirmed(address))
        throw TransportError(Failure::PlainHttp, failureText(Failure::PlainHttp, address.trimmed()));
    if (const QString problem = userNameProblem(user); !problem.isEmpty())
        throw TransportError(Failure::Other, problem);
    // The address is trimmed here as well, so blanks around a stored address do not reach the URL.
    return std::make_unique<WebDavTransport>(QUrl(address.trimmed()), user, password,
                                             WebDavTransport::Options{options.extraAuthorities, options.timeoutMs});
}

std::optional<QString> passwordFromEnvironment()
{
    // A variable that is set but empty gives an empty password, not none.
    if (!qEnvironmentVariableIsSet("SPRACHWABE_PASSWORT"))
        return std::nullopt;
    return qEnvironmentVariable("SPRACHWABE_PASSWORT");
}

namespace {
// Waits for a keyring job; the keyring answers over the session bus.
void runJob(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    // Connected before start so the finished signal cannot be missed; the nested loop holds back
    // user input, so the window stays still while the keyring answers.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString keyringProblem(const QKeychain::Job &job)
{
    // Missing or unimplemented backend, refused access, and every other error each get their own
    // German message; each one says the password will be asked for every time.
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return QStringLiteral("Auf diesem Rechner antwortet kein Schlüsselbund; das Passwort wird bei jedem "
                              "Abgleich erfragt.");
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("Der Schlüsselbund hat den Zugriff verweigert; das Passwort wird bei jedem Abgleich "
                              "erfragt.");
    default:
        return QStringLiteral("Der Schlüsselbund hat nicht geantwortet; das Passwort wird bei jedem Abgleich erfragt.");
    }
}
} // namespace

KeyringAnswer readKeyringPassword(const Account &account)
{
    QKeychain::ReadPasswordJob job(KeyringService);
    // With the insecure fallback off, QtKeychain does not fall back to plain settings when the
    // keyring fails.
    job.setInsecureFallback(false);
    job.setKey(keyringKey(account));
    runJob(job);
    if (job.error() == QKeychain::NoError)
        return {job.textData(), {}};
    // No entry is no problem: the window just asks, without a message.
    if (job.error() == QKeychain::EntryNotFound)
        return {std::nullopt, {}};
    return {std::nullopt, keyringProblem(job)};
}

QString storeKeyringPassword(const Account &account, const QString &password)
{
    QKeychain::WritePasswordJob job(KeyringService);
    job.setInsecureFallback(false);
    job.setKey(keyringKey(account));
    job.setTextData(password);
    runJob(job);
    return job.error() == QKeychain::NoError ? QString() : keyringProblem(job);
}

void forgetKeyringPassword(const Account &account)
{
    QKeychain::DeletePasswordJob job(KeyringService);
    job.setInsecureFallback(false);
    job.setKey(keyringKey(account));
    // Every outcome is ignored, a missing entry included.
    runJob(job);
}

} // namespace klasse
