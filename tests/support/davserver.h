#pragma once
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QTest>

#include <optional>

// The private WebDAV server that tools/test.sh starts (tools/start-dav-server.sh):
// its addresses, its authority, its data on disk, and stopping and starting it.
// Each test program keeps to its own class folder, klasse1 … klasse4.
struct DavServer {
    QString root;
    QHash<QString, QString> env;

    static std::optional<DavServer> find()
    {
        const QString root = qEnvironmentVariable("SPRACHWABE_DAV_SERVER");
        QFile file(root + QStringLiteral("/server.env"));
        if (root.isEmpty() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        DavServer s{root, {}};
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                s.env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        return s;
    }

    QString https(int cls) const { return env.value(QStringLiteral("DAV_HTTPS")) + QStringLiteral("/klasse%1/").arg(cls); }
    QString expired(int cls) const { return env.value(QStringLiteral("DAV_EXPIRED")) + QStringLiteral("/klasse%1/").arg(cls); }
    QString http(int cls) const { return env.value(QStringLiteral("DAV_HTTP")) + QStringLiteral("/klasse%1/").arg(cls); }
    QList<QSslCertificate> authority() const
    {
        return QSslCertificate::fromPath(env.value(QStringLiteral("DAV_CA")));
    }
    QString data(int cls) const { return env.value(QStringLiteral("DAV_DATA")) + QStringLiteral("/klasse%1").arg(cls); }

    static QString password(const QString &user)
    {
        return user.left(1).toUpper() + user.mid(1) + QStringLiteral("-Passwort-1");
    }

    // Empties a class folder: its lists, klasse.json and every pupil's answers
    // (the folders themselves stay, as the school set them up).
    void reset(int cls) const
    {
        QFile::remove(data(cls) + QStringLiteral("/klasse.json"));
        for (const QString &folder : {QStringLiteral("/listen"), QStringLiteral("/abgaben/anna"),
                                      QStringLiteral("/abgaben/ben"), QStringLiteral("/abgaben/carla")}) {
            QDir dir(data(cls) + folder);
            for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
                dir.remove(name);
        }
    }
    // The files a pupil's folder holds on the server's disk, hidden ones included.
    QStringList files(int cls, const QString &pupil) const
    {
        return QDir(data(cls) + QStringLiteral("/abgaben/") + pupil).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    bool stop() const { return script("stop-dav-server.sh"); }
    bool start() const { return script("start-dav-server.sh"); }

private:
    bool script(const char *name) const
    {
        QProcess p;
        p.start(QStringLiteral(SOURCE_DIR "/tools/") + QString::fromUtf8(name), {root});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

// A test that needs the server: in CI (CI set) its absence is a failure, elsewhere
// the test says what to start and skips.
#define REQUIRE_DAV_SERVER(var)                                                                                    \
    const std::optional<DavServer> var##Found = DavServer::find();                                               \
    if (!var##Found) {                                                                                           \
        if (qEnvironmentVariableIsSet("CI"))                                                                     \
            QFAIL("the WebDAV test server is not running (tools/test.sh starts it)");                           \
        QSKIP("no WebDAV test server: start it with tools/start-dav-server.sh and set SPRACHWABE_DAV_SERVER");   \
    }                                                                                                            \
    const DavServer &var = *var##Found
