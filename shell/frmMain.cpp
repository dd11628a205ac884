#include "shell/frmMain.h"
#include "shell/commands.h"
#include "shell/errortraps.h"
#include "shell/helptopics.h"
#include "klasse/classsession.h"
#include "services/modelfitting.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/keyedtoolbar.h"
#include "platform/keystate.h"
#include "platform/program.h"
#include "platform/programfolder.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

frmMain::frmMain()
{
    setObjectName(QString::fromUtf8(Name));
    setWindowTitle(QString::fromUtf8(AppTitle));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    setGeometry(twips::rect(1395, 1215, 12195, 8655));

    // The client: the toolbar strip across the top, the child windows' area below.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    setCentralWidget(client);

    // Menus, in the order of the menu bar.
    QMenuBar *bar = menuBar();
    mnuDateiItem = bar->addMenu(QStringLiteral("&Datei"));
    mnuDateiItem->setObjectName(QStringLiteral("mnuDateiItem"));
    // Our own entry, above the program's end.
    mnuSicherungen = menuEntry(mnuDateiItem, "mnuSicherungen", QStringLiteral("&Sicherungen…"));
    // The class on the school's server, also our own.
    mnuKlasse = menuEntry(mnuDateiItem, "mnuKlasse", QStringLiteral("&Klasse…"));
    mnuEndItem = menuEntry(mnuDateiItem, "mnuEndItem", QStringLiteral("B&enden"));

    mnuVokabelnItem = bar->addMenu(QStringLiteral("&Vokabeln"));
    mnuVokabelnItem->setObjectName(QStringLiteral("mnuVokabelnItem"));
    mnuVEinItem = menuEntry(mnuVokabelnItem, "mnuVEinItem", QStringLiteral("Vokabeln &eingeben"));
    mnuVlernItem = menuEntry(mnuVokabelnItem, "mnuVlernItem", QStringLiteral("Vokabeln &lernen (D-F)"));
    mnuVokabfr2 = menuEntry(mnuVokabelnItem, "mnuVokabfr2", QStringLiteral("V&okabeln lernen (F-D)"));
    mnuStrich2 = separator(mnuVokabelnItem, "mnuStrich2");
    mnuErstell = menuEntry(mnuVokabelnItem, "mnuErstell", QStringLiteral("Neue Vokabeldatei erstellen"));
    mnuLösch = menuEntry(mnuVokabelnItem, "mnuLösch", QStringLiteral("Vokabeldatei löschen"));
    mnuStrich = separator(mnuVokabelnItem, "mnuStrich");
    // The program's own entries end with a separator line, and the line is drawn, with
    // a little room under the menu's last entry so that nothing merges with its edge.
    mnuVokabelnItem->setSeparatorsCollapsible(false);
    mnuVokabelnItem->setContentsMargins(0, 0, 0, 3);
    // Word lists to and from other programs, after the closing line.
    mnuVImport = menuEntry(mnuVokabelnItem, "mnuVImport", QStringLiteral("Vokabeldatei &importieren…"));
    mnuVExport = menuEntry(mnuVokabelnItem, "mnuVExport", QStringLiteral("Vokabeldatei e&xportieren…"));
    mnuVDruck = menuEntry(mnuVokabelnItem, "mnuVDruck", QStringLiteral("Vokabelliste &drucken…"));
    // The Lernkartei, last.
    mnuVLernkartei = menuEntry(mnuVokabelnItem, "mnuVLernkartei", QStringLiteral("Mit der Lern&kartei üben…"));
    mnuVLernfortschritt = menuEntry(mnuVokabelnItem, "mnuVLernfortschritt", QStringLiteral("Lern&fortschritt…"));

    mnuKonj = bar->addMenu(QStringLiteral("&Konjugationsgruppen"));
    mnuKonj->setObjectName(QStringLiteral("mnuKonj"));
    mnuKEing = menuEntry(mnuKonj, "mnuKEing", QStringLiteral("K&onjugationsgruppe eingeben"));
    mnuKLern = menuEntry(mnuKonj, "mnuKLern", QStringLiteral("Ko&njugationsgruppe lernen"));
    mnuStrich3 = separator(mnuKonj, "mnuStrich3");
    mnuKErst = menuEntry(mnuKonj, "mnuKErst", QStringLiteral("Kon&jugationsdatei erstellen"));
    mniKLösch = menuEntry(mnuKonj, "mniKLösch", QStringLiteral("Konj&ugationsdatei löschen"));
    mnuKImport = menuEntry(mnuKonj, "mnuKImport", QStringLiteral("Konjugationsdatei i&mportieren…"));
    mnuKExport = menuEntry(mnuKonj, "mnuKExport", QStringLiteral("Konjugationsdatei ex&portieren…"));
    // The conjugation help, last in the menu: Alt+K, H.
    menuEntry(mnuKonj, "mnuKHilfe", QStringLiteral("Konjugations&hilfe…"));
    // The Lernkartei, after the conjugation help.
    mnuKLernkartei = menuEntry(mnuKonj, "mnuKLernkartei", QStringLiteral("Mit der Lern&kartei üben…"));
    mnuKLernfortschritt = menuEntry(mnuKonj, "mnuKLernfortschritt", QStringLiteral("Lern&fortschritt…"));

    mnuHelpIItem = bar->addMenu(QStringLiteral("&Hilfe"));
    mnuHelpIItem->setObjectName(QStringLiteral("mnuHelpIItem"));
    mnuLernt = menuEntry(mnuHelpIItem, "mnuLernt", QStringLiteral("Ler&ntips"));
    mnuHelpItem = menuEntry(mnuHelpIItem, "mnuHelpItem", QStringLiteral("H&ilfe"));

    // "&Info" is a command directly on the menu bar.
    mnuInfoItem = bar->addAction(QStringLiteral("&Info"));
    mnuInfoItem->setObjectName(QStringLiteral("mnuInfoItem"));
    onTriggered(mnuInfoItem, [] { giveCommand(*commandForMenu("mnuInfoItem"), Via::Menu); });

    // Our own settings, after the designed menus, where German programs keep them:
    // Alt+X, E.
    mnuExtras = bar->addMenu(QStringLiteral("E&xtras"));
    mnuExtras->setObjectName(QStringLiteral("mnuExtras"));
    mnuEinstellungen = menuEntry(mnuExtras, "mnuEinstellungen", QStringLiteral("&Einstellungen…"));

    // Toolbar1: a strip aligned to the top of the client, as wide as the window,
    // holding the three toolbars side by side. A plain strip rather than a movable
    // toolbar: it keeps its height and offers no menu to hide it.
    Toolbar1 = new QWidget(client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setFixedHeight(twips::px(690));
    Toolbar1->setMinimumWidth(twips::px(4560 + 2295));
    clientLayout->addWidget(Toolbar1);

    m_area = new QMdiArea(client);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setBackground(palette().brush(QPalette::Dark));
    clientLayout->addWidget(m_area, 1);

    struct Key {
        const char *key;
        const char *tip;
        const char *picture;
    };
    auto makeBar = [this](const char *name, int left, int width, std::initializer_list<Key> keys) {
        auto *tb = new KeyedToolBar(Toolbar1, QString::fromUtf8(name));
        tb->setGeometry(twips::px(left), 0, twips::px(width), twips::px(630));
        for (const Key &k : keys)
            tb->addButton(QString::fromUtf8(k.key), QString::fromUtf8(k.tip),
                          QStringLiteral(":/pictures/toolbar/%1.svg").arg(QString::fromUtf8(k.picture)));
        connectGuarded(tb, &KeyedToolBar::buttonClick, [name](const QString &key) {
            // An unknown key does nothing.
            if (const Command *c = commandForKey(name, key))
                giveCommand(*c, Via::Toolbar);
        });
        return tb;
    };
    Toolbar2 = makeBar("Toolbar2", 240, 2160,
                       {{"Vokeingeben", "Vokabeln eingeben", "vokeingeben"},
                        {"Vokabfr", "Vokabeln abfragen (D-F)", "vokabfr"},
                        {"Vokabfr2", "Vokabelabfrage (F-D)", "vokabfr2"}});
    Toolbar3 = makeBar("Toolbar3", 2760, 1455,
                       {{"KEing", "Konjunktionsgruppeneingabe", "keing"},
                        {"KAbfr", "Konjunktionsgruppenabfrage", "kabfr"}});
    Toolbar4 = makeBar("Toolbar4", 4560, 2295,
                       {{"Hilfe", "Hilfe", "hilfe"}, {"Info", "Info", "info"}, {"Ende", "Ende", "ende"}});

    // StatusBar1: file name caption, a stretching panel, Caps Lock and the clock.
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setFixedHeight(twips::px(255) + 4);
    status->setSizeGripEnabled(true);
    auto panel = [this, status](const char *name, const QString &text, int stretch, bool permanent) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromUtf8(name));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        if (permanent)
            status->addPermanentWidget(label, stretch);
        else
            status->addWidget(label, stretch);
        return label;
    };
    panelDateiname = panel("Panel1", QStringLiteral("Dateiname"), 0, false);
    panelDateiname->setMinimumWidth(twips::px(1440));
    panelStretch = panel("Panel2", QString(), 1, false);
    // A long notice is cut at the window's edge rather than widening the window; its
    // whole text is in the tool tip and read out by a screen reader.
    panelStretch->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panelCaps = panel("Panel3", QString(), 0, true);
    panelCaps->setMinimumWidth(twips::px(720));
    panelCaps->setAlignment(Qt::AlignCenter);
    panelClock = panel("Panel4", QString(), 0, true);
    panelClock->setMinimumWidth(twips::px(900));
    panelClock->setAlignment(Qt::AlignCenter);
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("StatusClock"));
    connectGuarded(m_clock, &QTimer::timeout, [this] { updateStatus(); });
    m_clock->start(500);
    updateStatus();

    // F1 in any window of the program, a modal one too, opens the help about it.
    qApp->installEventFilter(this);
}

QAction *frmMain::menuEntry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromUtf8(name));
    onTriggered(a, [name] {
        if (const Command *c = commandForMenu(name))
            giveCommand(*c, Via::Menu);
    });
    return a;
}

QAction *frmMain::separator(QMenu *menu, const char *name)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

void frmMain::showBackupProblem(const QString &text)
{
    panelStretch->setText(text);
    panelStretch->setToolTip(text);
    panelStretch->setAccessibleName(text);
}

void frmMain::updateStatus()
{
    panelCaps->setText(capsLockOn() ? QStringLiteral("FEST") : QString());
    panelClock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void frmMain::showHelp() { showHelpAbout({}); }

void frmMain::showHelpAbout(const QString &windowName)
{
    CommonDialog1.cancelError = true;
    // A help file that cannot be shown ends the command without a message.
    withSilentTrap([this, &windowName] {
        CommonDialog1.topic = helpChapterFor(windowName);
        CommonDialog1.helpCommand = HelpViewer::ForceFile;
        CommonDialog1.helpFile = programFolder() + QStringLiteral("/Sprachwabe.hlp");
        CommonDialog1.showHelp();
    });
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
            runGuarded([this] { showHelpAbout(activeWindowName()); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QMenu *frmMain::createPopupMenu()
{
    // The menus and toolbars are fixed: there is nothing to show or hide.
    return nullptr;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closing the main window closes every window of the program, inside it and in
    // the task bar, each with its closing steps. One that keeps itself open (it
    // cannot save what the pupil typed) keeps the main window open too.
    if (!Forms::unloadAll()) {
        event->ignore();
        return;
    }
    HelpViewer::closeWindow();
    event->accept();
    // A fit of the memory model still running is given up: the program ends now.
    modelfitting::stopRunning();
    // The day's last answers go to the class before the program ends.
    classsession::synchronizeBeforeExit();
    endProgram();
}
