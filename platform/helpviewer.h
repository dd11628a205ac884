#pragma once
#include <QPointer>
#include <QString>

class QTextBrowser;
class QWidget;

// The program's help viewer: one window that shows a help file. Used like a help
// call: set the command and the file, then showHelp().
class HelpViewer {
public:
    // Make sure this file is the one displayed, opening it at its start if it is not.
    static constexpr int ForceFile = 9;

    int helpCommand = 0;
    QString helpFile;
    // A cancel in the viewer counts as an error (the viewer has no cancel, so this
    // only documents the caller's wish).
    bool cancelError = false;
    // The anchor of the chapter to show; empty: the file as the command leaves it.
    QString topic;

    // Throws AppError 53 when the file is missing or unreadable.
    void showHelp();

    static QWidget *window();
    static QString displayedFile();
    static void closeWindow();
};
