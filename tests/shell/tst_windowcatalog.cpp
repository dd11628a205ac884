#include "support/fixture.h"
#include "support/windownames.h"

#include "platform/form.h"
#include "shell/commands.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

// Windows are opened by name from the command table, from one window handing over
// to the next, and from the layouts that name the next window. A misspelt name opens
// nothing, silently; so every name the program mentions must be a window it knows.
namespace {
// The main window is made by the start-up routine itself, not opened by name.
const QStringList notOpenedByName = {"frmMain"};

// The folders of the program: every folder beside tests/ and the build folders, so a
// new feature folder is read without being listed here.
QStringList programFolders()
{
    QStringList folders;
    const QDir root(QStringLiteral(SOURCE_DIR));
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (folder != QLatin1String("tests") && !folder.startsWith(QLatin1String("build")))
            folders.append(folder);
    return folders;
}

// Every window name written in the program's sources, with the files that write it:
// a designed name in quotes, a name handed to Forms by string, and the name a window
// class declares for itself (Name, ConjugationName, …).
QMap<QString, QStringList> namesInSources()
{
    static const QList<QRegularExpression> ways = {
        QRegularExpression(QStringLiteral("\"(frm\\w*)\""), QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("Forms::\\w+\\(\\s*(?:QStringLiteral\\(|QString::fromUtf8\\(|QLatin1String\\(|u)?\"([^\"]+)\""),
                           QRegularExpression::UseUnicodePropertiesOption),
        QRegularExpression(QStringLiteral("static\\s+constexpr\\s+const\\s+char\\s*\\*\\s*\\w*Name\\s*=\\s*\"([^\"]+)\""),
                           QRegularExpression::UseUnicodePropertiesOption),
    };
    QMap<QString, QStringList> found;
    for (const QString &folder : programFolders()) {
        QDirIterator it(QStringLiteral(SOURCE_DIR) + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpression &way : ways)
                for (const auto &m : way.globalMatch(text))
                    found[m.captured(1)].append(path.mid(QStringLiteral(SOURCE_DIR).size() + 1));
        }
    }
    return found;
}
} // namespace

class tst_WindowCatalog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void namesResolve_data();
    void namesResolve();
    void scanFindsEveryWindow_data();
    void scanFindsEveryWindow();
};

void tst_WindowCatalog::namesResolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("where");

    QMap<QString, QStringList> names = namesInSources();
    // The command table by its data too, whatever the sources look like.
    for (int i = 0; i < commandCount; ++i) {
        const char *target = commandTable[i].target;
        if (std::strcmp(target, CommandTarget::Help) != 0 && std::strcmp(target, CommandTarget::End) != 0)
            names[QString::fromUtf8(target)].append(QStringLiteral("command table"));
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QStringList where = it.value();
        where.removeDuplicates();
        QTest::newRow(qPrintable(it.key())) << it.key() << where.join(QStringLiteral(", "));
    }
}

void tst_WindowCatalog::namesResolve()
{
    QFETCH(QString, name);
    QFETCH(QString, where);
    QVERIFY2(Forms::isRegistered(name) || notOpenedByName.contains(name),
             qPrintable(QStringLiteral("„%1“ (in %2) is no window of the catalogue").arg(name, where)));
}

// The scan reads every window's name where the window declares it; a window it
// misses would leave the names that open it unchecked.
void tst_WindowCatalog::scanFindsEveryWindow_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : everyWindowName)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_WindowCatalog::scanFindsEveryWindow()
{
    static const QMap<QString, QStringList> names = namesInSources();
    QFETCH(QString, name);
    QVERIFY2(names.contains(name), qPrintable(QStringLiteral("the sources' scan does not find „%1“").arg(name)));
    QVERIFY2(Forms::isRegistered(name), qPrintable(QStringLiteral("„%1“ is no window of the catalogue").arg(name)));
}

SPRACHWABE_TEST_MAIN(tst_WindowCatalog)
#include "tst_windowcatalog.moc"
