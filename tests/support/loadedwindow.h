#pragma once
#include "support/fixture.h"

#include "platform/form.h"

#include <QMainWindow>
#include <QString>

#include <memory>

// A window loaded the way the program has it: in a fresh program folder, with the
// main window there, a file name to show ("Lektion_7", the file created or deleted
// last) and the sample file of the window's kind chosen (the verbs for the
// conjugation windows, the first lesson for all others).
struct LoadedWindow {
    struct Options {
        // Without a database, boxes keep the text they show until a registry fills them.
        bool withDatabase = true;
        // The sample file without its rows: boxes bound to it stay empty.
        bool emptyFile = false;
        // The main window and then the window on the screen, not only loaded.
        bool shown = false;
    };

    explicit LoadedWindow(const QString &window, Options options);
    explicit LoadedWindow(const QString &window) : LoadedWindow(window, Options{}) {}

    Fixture fx;
    std::unique_ptr<QMainWindow> main;
    Form *form = nullptr; // null: no window of that name, or one that unloaded itself on opening
};
