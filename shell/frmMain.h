#pragma once
#include "platform/helpviewer.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class KeyedToolBar;

// The main window: a frame for the child windows, with the menus, the toolbars
// and the status bar through which the pupil reaches every part of the program.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmMain";
    frmMain();

    QMdiArea *mdiArea() const { return m_area; }
    // The help call of the menu entry and the toolbar key.
    void showHelp();
    // F1: the help at the chapter about the window the pupil is in.
    void showHelpAbout(const QString &windowName);
    // A copy of the database that could not be made, said in the status bar.
    void showBackupProblem(const QString &text);

    QMenu *mnuDateiItem, *mnuVokabelnItem, *mnuKonj, *mnuHelpIItem, *mnuExtras;
    // Our own entries for word lists of other programs.
    QAction *mnuVImport, *mnuVExport, *mnuVDruck, *mnuKImport, *mnuKExport;
    QAction *mnuSicherungen;
    QAction *mnuKlasse;
    // Our own entries for the Lernkartei and its settings.
    QAction *mnuVLernkartei, *mnuVLernfortschritt, *mnuKLernkartei, *mnuKLernfortschritt, *mnuEinstellungen;
    QAction *mnuEndItem, *mnuVEinItem, *mnuVlernItem, *mnuVokabfr2, *mnuStrich2, *mnuErstell, *mnuLösch,
        *mnuStrich, *mnuKEing, *mnuKLern, *mnuStrich3, *mnuKErst, *mniKLösch, *mnuLernt, *mnuHelpItem,
        *mnuInfoItem;
    QWidget *Toolbar1;
    KeyedToolBar *Toolbar2, *Toolbar3, *Toolbar4;
    QLabel *panelDateiname, *panelStretch, *panelCaps, *panelClock;
    HelpViewer CommonDialog1;

    QMenu *createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *menuEntry(QMenu *menu, const char *name, const QString &caption);
    QAction *separator(QMenu *menu, const char *name);
    void updateStatus();

    QMdiArea *m_area;
    QTimer *m_clock;
};
