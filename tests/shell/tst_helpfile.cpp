/*
 * Reads the help file and checks it against the running program, which Main() builds anew before
 * each test. Every menu path the help writes in italics must be a real menu entry. The chapter on
 * the menus must list exactly the menu bar's menus and entries. Every key combination named in the
 * text must be answered by a menu access key, a button or label, F1, a text-editing key or a
 * shortcut in some window. Captions are compared as the pupil reads them, without access-key
 * ampersands.
 */
#include "support/fixture.h"

#include "platform/form.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "shell/frmMain.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QTextDocument>

// What the help tells about menus and keys is there in the program.
namespace {
QString helpHtml()
{
    // HELP_FILE is a path given at build time. An unreadable file yields an empty string, and the
    // guards in the data functions then fail.
    QFile f(QStringLiteral(HELP_FILE));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString helpText()
{
    QTextDocument doc;
    // Going through QTextDocument drops the tags and decodes entities, so a key name split by
    // markup is matched as it reads.
    doc.setHtml(helpHtml());
    return doc.toPlainText();
}

// A caption as the pupil reads it: without the access key's "&".
QString shown(const QString &caption)
{
    QString s = caption;
    // Each "&" not followed by another "&" is removed: "B&enden" becomes "Beenden", and a doubled
    // "&&" keeps one "&".
    return s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

QChar accessKey(const QString &caption)
{
    const auto m = QRegularExpression(QStringLiteral("&([^&])")).match(caption);
    // The first "&" that is followed by any other character gives that character in lower case;
    // without one the result is a null QChar.
    return m.hasMatch() ? m.captured(1).at(0).toLower() : QChar();
}

// The result is null when MainForm is not a frmMain.
frmMain *mainWindow() { return qobject_cast<frmMain *>(MainForm); }

QAction *menuCalled(const QString &name)
{
    // Captions are compared without their ampersands, and the first top-level entry that matches
    // wins.
    for (QAction *a : mainWindow()->menuBar()->actions())
        if (shown(a->text()) == name)
            return a;
    return nullptr;
}

// The entries of each menu of the menu bar (none for a command on the bar itself).
QMap<QString, QStringList> programMenus()
{
    QMap<QString, QStringList> menus;
    for (QAction *a : mainWindow()->menuBar()->actions()) {
        QStringList entries;
        if (a->menu())
            for (QAction *e : a->menu()->actions())
                if (!e->isSeparator())
                    entries << shown(e->text());
        // Keys are the shown captions, so the map's key order is not the bar's order; a command
        // directly on the bar maps to an empty list.
        menus.insert(shown(a->text()), entries);
    }
    return menus;
}

// Every window of the program loaded once, the main window among them.
QList<QWidget *> everyWindow()
{
    // The main window comes first. frmSplash is skipped, and a window whose load throws is passed
    // over so that the search goes on. Boxes shown while loading are discarded.
    QList<QWidget *> windows{mainWindow()};
    for (const QString &name : Forms::registeredNames()) {
        if (name == QLatin1String("frmSplash"))
            continue;
        try {
            if (Form *f = Forms::load(name))
                windows << f;
        } catch (...) {
        }
    }
    MessageBoxTesting::takeShown();
    return windows;
}
} // namespace

class tst_HelpFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    // Each test function, and each of its data rows, starts from a new Fixture and a freshly built
    // main window.
    void init()
    {
        fx = new Fixture;
        Main();
    }
    // Teardown runs in reverse: the help viewer, the loaded forms and the main window go first,
    // and the fixture is deleted last.
    void cleanup()
    {
        HelpViewer::closeWindow();
        Forms::discardAll();
        delete MainForm;
        MessageBoxTesting::takeShown();
        delete fx;
    }

    void menuPathsExist_data();
    void menuPathsExist();
    void theMenusChapterListsEveryEntry();
    void shortcutsExist_data();
    void shortcutsExist();

private:
    Fixture *fx = nullptr;
};

void tst_HelpFile::menuPathsExist_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    // The help writes a way through the menus in italics: "Datei → Sicherungen…".
    const QRegularExpression path(QStringLiteral("<i>([^<]+?)→([^<]+?)</i>"));
    int n = 0;
    for (const auto &m : path.globalMatch(helpHtml())) {
        const QString menu = m.captured(1).simplified(), entry = m.captured(2).simplified();
        QTest::addRow("%s → %s", qPrintable(menu), qPrintable(entry)) << menu << entry;
        ++n;
    }
    // If the pattern stops matching the help's markup, no rows would be made and the test would
    // pass without checking anything; this guard fails instead.
    QVERIFY(n > 10);
}

void tst_HelpFile::menuPathsExist()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QAction *bar = menuCalled(menu);
    // The first part of the path must be a top-level menu that has a drop-down, not a command on
    // the bar.
    QVERIFY2(bar && bar->menu(), qPrintable(QStringLiteral("no menu „%1“").arg(menu)));
    QVERIFY2(programMenus().value(menu).contains(entry), qPrintable(QStringLiteral("no entry „%1“").arg(entry)));
}

void tst_HelpFile::theMenusChapterListsEveryEntry()
{
    const QString html = helpHtml();
    const int from = html.indexOf(QStringLiteral("<a name=\"menues\">"));
    QVERIFY(from > 0);
    // The chapter runs from the "menues" anchor to the next "<!-- ====" marker.
    const QString chapter = html.mid(from, html.indexOf(QStringLiteral("<!-- ===="), from) - from);
    // Each menu is a heading, followed by its entries in bold.
    QMap<QString, QStringList> told;
    // Each match takes one h3 heading and everything up to the next h3 or the end of the chapter.
    // DotMatchesEverythingOption lets that body span lines.
    const QRegularExpression heading(QStringLiteral("<h3[^>]*>([^<]+)</h3>(.*?)(?=<h3|$)"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression entry(QStringLiteral("<li><b>([^<]+)</b>"));
    for (const auto &h : heading.globalMatch(chapter)) {
        const QString menu = h.captured(1).simplified();
        // The keyboard section of the chapter is not a menu and is left out.
        if (menu == QLatin1String("Mit der Tastatur"))
            continue;
        QStringList entries;
        for (const auto &e : entry.globalMatch(h.captured(2)))
            entries << e.captured(1).simplified();
        told.insert(menu, entries);
    }
    // The maps must match exactly: the same menus, and for each the same entries in the same
    // order.
    QCOMPARE(told, programMenus());
}

void tst_HelpFile::shortcutsExist_data()
{
    QTest::addColumn<QString>("keys");
    // "Alt+K, dann H", "Alt+X, E", "Strg+L", "F1".
    const QRegularExpression keys(QStringLiteral("\\b(?:Alt|Strg)\\+[A-Za-z0-9]+(?:, (?:dann )?[A-Z0-9]\\b)?|\\bF\\d{1,2}\\b"));
    QSet<QString> seen;
    for (const auto &m : keys.globalMatch(helpText()))
        if (!seen.contains(m.captured()))
            seen.insert(m.captured()), QTest::newRow(qPrintable(m.captured())) << m.captured();
    // F1 must be among the keys the help names, or the F1 branch below is never exercised.
    QVERIFY(seen.contains(QStringLiteral("F1")));
}

void tst_HelpFile::shortcutsExist()
{
    QFETCH(QString, keys);
    // Only Alt with a single letter or digit, and an optional second one, takes this branch; other
    // combinations go on to the F1 and shortcut checks.
    const auto alt = QRegularExpression(QStringLiteral("^Alt\\+(\\w)(?:, (?:dann )?(\\w))?$")).match(keys);
    if (alt.hasMatch()) {
        const QChar first = alt.captured(1).at(0).toLower();
        QAction *menu = nullptr;
        // The loop does not stop at the first match, so the last top-level entry with that access
        // key is used.
        for (QAction *a : mainWindow()->menuBar()->actions())
            if (accessKey(a->text()) == first)
                menu = a;
        if (!alt.captured(2).isEmpty()) {
            // A menu's letter, then an entry's.
            QVERIFY2(menu && menu->menu(), qPrintable(QStringLiteral("no menu on Alt+%1").arg(first)));
            const QChar second = alt.captured(2).at(0).toLower();
            bool found = false;
            // Once found is true it stays true, so any entry of the menu may carry the second
            // letter.
            for (QAction *e : menu->menu()->actions())
                found = found || accessKey(e->text()) == second;
            QVERIFY2(found, qPrintable(QStringLiteral("„%1“ has no entry on %2").arg(menu->text()).arg(second)));
            return;
        }
        // A lone Alt+letter is answered by a top-level menu; failing that, by a button or label
        // access key in any window.
        if (menu)
            return;
        // Else a button or a label's access key in one of the windows.
        for (QWidget *w : everyWindow()) {
            for (auto *b : w->findChildren<QAbstractButton *>())
                if (accessKey(b->text()) == first)
                    return;
            for (auto *l : w->findChildren<QLabel *>())
                if (accessKey(l->text()) == first)
                    return;
        }
        QFAIL(qPrintable(QStringLiteral("nothing answers %1").arg(keys)));
    }
    if (keys == QLatin1String("F1")) {
        // F1 pressed on the main window must leave a visible help viewer.
        QTest::keyClick(mainWindow(), Qt::Key_F1);
        QVERIFY(HelpViewer::window() && HelpViewer::window()->isVisible());
        return;
    }
    // Copying and pasting are the text boxes' own keys.
    static const QStringList editing = {"Strg+C", "Strg+V", "Strg+X", "Strg+Z", "Strg+A"};
    if (editing.contains(keys))
        return;
    QString english = keys;
    // QKeySequence parses English key names, so the German "Strg+" is rewritten to "Ctrl+" before
    // parsing.
    english.replace(QStringLiteral("Strg+"), QStringLiteral("Ctrl+"));
    const QKeySequence sequence(english);
    // Any QShortcut or any QAction shortcut in any loaded window answers the key.
    for (QWidget *w : everyWindow()) {
        for (auto *s : w->findChildren<QShortcut *>())
            if (s->key() == sequence)
                return;
        for (auto *a : w->findChildren<QAction *>())
            if (a->shortcuts().contains(sequence))
                return;
    }
    QFAIL(qPrintable(QStringLiteral("nothing answers %1").arg(keys)));
}

SPRACHWABE_TEST_MAIN(tst_HelpFile)
#include "tst_helpfile.moc"
