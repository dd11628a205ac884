#pragma once
#include "services/transport.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <memory>
#include <optional>

// Where the class folder is and who the pupil or teacher is there, as the window
// keeps it; opening the folder; the password, which never lands in a file.
namespace klasse {

struct Account {
    QString address; // https://…, http://… or a folder of this machine
    QString user;
};

// The class address and user name chosen in the window (settings, never a password).
Account savedAccount();
void saveAccount(const Account &account);

// The address in one form, the key under which the class's lists and sent days are
// kept: no user name in it, no trailing "/".
QString classIdOf(const QString &address);

// Whether the address is plain HTTP to another machine than this one, which the pupil
// must confirm once; and that confirmation, kept per address in the settings.
bool needsPlainHttpConfirmation(const QString &address);
bool plainHttpConfirmed(const QString &address);
void confirmPlainHttp(const QString &address);

// What a German message says about an address that is no class folder; empty when
// it is one.
QString addressProblem(const QString &address);

struct OpenOptions {
    QList<QSslCertificate> extraAuthorities; // tests: the test server's own authority
    int timeoutMs = 30000;
};
// The transport for an address: WebDAV for http(s), the folder itself for a path.
// Throws TransportError: PlainHttp for an unconfirmed plain address to another
// machine, Other for an address that is none.
std::unique_ptr<Transport> openTransport(const QString &address, const QString &user, const QString &password,
                                         const OpenOptions &options = {});

// The password for the command line: SPRACHWABE_PASSWORT, when it is set.
std::optional<QString> passwordFromEnvironment();

// The desktop's keyring, through QtKeychain. `problem` (German) says why it did not
// answer; then the window asks each time.
struct KeyringAnswer {
    std::optional<QString> password;
    QString problem;
};
KeyringAnswer readKeyringPassword(const Account &account);
// Empty when stored, otherwise why not (German).
QString storeKeyringPassword(const Account &account, const QString &password);
void forgetKeyringPassword(const Account &account);

} // namespace klasse
