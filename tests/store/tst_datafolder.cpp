#include "support/fixture.h"

#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "store/database.h"
#include "store/directconnection.h"
#include "store/statements.h"
#include "shell/errortraps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which database the program works on, portable or installed. An installation is laid
// out as it is packaged: <prefix>/lib/sprachwabe holds the program, <prefix>/share/sprachwabe
// the delivered database; the user's data folder lies in XDG_DATA_HOME.
class tst_DataFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choice_data();
    void choice();
    void firstStartCopyIsTheOneWrittenAndPrivate();

private:
    QString programDir() const { return m_root->path() + QStringLiteral("/usr/lib/sprachwabe"); }
    QString shareDir() const { return m_root->path() + QStringLiteral("/usr/share/sprachwabe"); }
    QString dataHome() const { return m_root->path() + QStringLiteral("/home/.local/share"); }
    QString userDb() const { return dataHome() + QStringLiteral("/sprachwabe/db1.mdb"); }
    void setReadOnly(const QString &dir, bool readOnly) const;
    static QByteArray digest(const QString &file);
    // Every file and folder below a folder, with the digest of each file.
    static QStringList snapshot(const QString &dir);

    QScopedPointer<QTemporaryDir> m_root;
    QByteArray m_oldDataHome;
};

void tst_DataFolder::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(QDir().mkpath(programDir()));
    QVERIFY(QDir().mkpath(shareDir()));
    QVERIFY(QDir().mkpath(dataHome()));
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    ProgramFolderTesting::setOverride(programDir());
    MessageBoxTesting::intercept(true);
    // The window layer tells what the store only reports.
    installDatabaseNotices();
}

void tst_DataFolder::cleanup()
{
    MessageBoxTesting::intercept(false);
    ProgramFolderTesting::setOverride(QString());
    if (m_oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    setReadOnly(programDir(), false);
    setReadOnly(shareDir(), false);
    m_root.reset();
}

void tst_DataFolder::setReadOnly(const QString &dir, bool readOnly) const
{
    QFile::Permissions p = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                           | QFile::ReadOther | QFile::ExeOther;
    if (!readOnly)
        p |= QFile::WriteOwner;
    QFile::setPermissions(dir, p);
}

QByteArray tst_DataFolder::digest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

QStringList tst_DataFolder::snapshot(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.append(path + QLatin1Char(' ') + QString::fromLatin1(digest(path)));
    }
    out.sort();
    return out;
}

void tst_DataFolder::choice_data()
{
    QTest::addColumn<bool>("besideProgram"); // db1.mdb lies in the program folder
    QTest::addColumn<bool>("delivered");     // the installed, delivered db1.mdb
    // The user's data folder as found: "absent", "own file" (his db1.mdb from earlier
    // runs), "blocked" (a file stands where the folder belongs) or "refusing" (a
    // folder in which nobody, root included, can create a file).
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("expected"); // "beside" or "user"
    QTest::addColumn<bool>("told");        // the user hears that his folder is unwritable

    QTest::newRow("portable folder with a database") << true << true << "absent" << "beside" << false;
    QTest::newRow("portable folder wins over an own file") << true << true << "own file" << "beside" << false;
    QTest::newRow("portable folder without a database, nothing installed")
        << false << false << "absent" << "beside" << false;
    QTest::newRow("installed, first start: copy of the delivered file")
        << false << true << "absent" << "user" << false;
    QTest::newRow("installed, own file is never overwritten") << false << true << "own file" << "user" << false;
    // The path of the copy that could not be made: opening it reports the missing file.
    QTest::newRow("installed, data folder cannot be made") << false << true << "blocked" << "user" << true;
    QTest::newRow("installed, data folder refuses writes") << false << true << "refusing" << "user" << true;
}

void tst_DataFolder::choice()
{
    QFETCH(bool, besideProgram);
    QFETCH(bool, delivered);
    QFETCH(QString, dataFolder);
    QFETCH(QString, expected);
    QFETCH(bool, told);

    if (besideProgram)
        QVERIFY(QFile::copy(QStringLiteral(DELIVERED_DB), programDir() + QStringLiteral("/db1.mdb")));
    if (delivered)
        QVERIFY(QFile::copy(QStringLiteral(DELIVERED_DB), shareDir() + QStringLiteral("/db1.mdb")));
    const QString folder = dataHome() + QStringLiteral("/sprachwabe");
    if (dataFolder == QLatin1String("own file")) {
        // The pupil's own words, different from anything delivered.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(DELIVERED_DB), userDb()));
        QFile::setPermissions(userDb(), QFile::ReadOwner | QFile::WriteOwner);
        DirectConnection c(userDb());
        c.execute(createVocabularyFileStatement(QStringLiteral("Meine_Woerter")));
    } else if (dataFolder == QLatin1String("blocked")) {
        QFile in(folder);
        QVERIFY(in.open(QIODevice::WriteOnly));
    } else if (dataFolder == QLatin1String("refusing")) {
        QVERIFY(QFile::link(QStringLiteral("/proc/self"), folder));
    }
    setReadOnly(programDir(), true);
    setReadOnly(shareDir(), true);

    const QStringList installedBefore = snapshot(m_root->path() + QStringLiteral("/usr"));
    const QByteArray ownBefore = digest(userDb());

    const QString path = databasePath();
    QCOMPARE(databasePath(), path); // asked again, the same answer and no second message

    QCOMPARE(path, expected == QLatin1String("beside") ? programDir() + QStringLiteral("/db1.mdb") : userDb());

    // The installed folders stay as they were, whatever happened.
    QCOMPARE(snapshot(m_root->path() + QStringLiteral("/usr")), installedBefore);

    if (told) {
        // Opening it fails as for any missing database, and says nothing more.
        try {
            DirectConnection c;
            QFAIL("opened a database that cannot be there");
        } catch (const AppError &e) {
            QCOMPARE(e.code(), ErrorCode::FileNotFound);
        }
    }
    const QList<MessageBoxTesting::Shown> shown = MessageBoxTesting::takeShown();
    if (told) {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(QStringLiteral("nicht geschrieben werden")), qPrintable(shown.first().text));
        QVERIFY2(shown.first().text.contains(folder), qPrintable(shown.first().text));
        QVERIFY(shown.first().text.contains(QStringLiteral("nichts verloren")));
        QCOMPARE(shown.first().icon, MsgIcon::Exclamation);
        QVERIFY(!QFileInfo::exists(userDb()));
    } else {
        QCOMPARE(shown.size(), 0);
    }

    if (dataFolder == QLatin1String("own file")) {
        QCOMPARE(digest(userDb()), ownBefore);
    } else if (dataFolder == QLatin1String("absent")) {
        QCOMPARE(QFileInfo::exists(folder), expected == QLatin1String("user"));
        if (expected == QLatin1String("user"))
            QCOMPARE(digest(userDb()), digest(QStringLiteral(DELIVERED_DB)));
    }
}

// The copy is the file the program writes to, the delivered one stays untouched; and a
// second user of the machine cannot read it.
void tst_DataFolder::firstStartCopyIsTheOneWrittenAndPrivate()
{
    QVERIFY(QFile::copy(QStringLiteral(DELIVERED_DB), shareDir() + QStringLiteral("/db1.mdb")));
    const QByteArray deliveredBefore = digest(shareDir() + QStringLiteral("/db1.mdb"));

    {
        DirectConnection c; // on databasePath(), as every command of the program opens it
        c.execute(createVocabularyFileStatement(QStringLiteral("Lektion_neu")));
    }
    QCOMPARE(digest(shareDir() + QStringLiteral("/db1.mdb")), deliveredBefore);
    {
        DirectConnection c(userDb());
        RowCursor rows = c.openRows(QStringLiteral("Lektion_neu"));
        QVERIFY(rows.eof()); // the table is there, and empty
    }
    QCOMPARE(QFileInfo(userDb()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(QFileInfo(dataHome() + QStringLiteral("/sprachwabe")).permissions()
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                    | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());

    // A later start, after the delivered file changed with an update of the program,
    // keeps the user's file as it is.
    const QByteArray mine = digest(userDb());
    setReadOnly(shareDir(), false);
    QFile::remove(shareDir() + QStringLiteral("/db1.mdb"));
    QVERIFY(QFile::copy(QStringLiteral(DELIVERED_DB), shareDir() + QStringLiteral("/db1.mdb")));
    {
        DirectConnection c(shareDir() + QStringLiteral("/db1.mdb"));
        c.execute(createVocabularyFileStatement(QStringLiteral("Neu_geliefert")));
    }
    QCOMPARE(databasePath(), userDb());
    QCOMPARE(digest(userDb()), mine);
}

SPRACHWABE_TEST_MAIN(tst_DataFolder)
#include "tst_datafolder.moc"
