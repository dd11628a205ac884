#pragma once
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

// A control that follows its window's life: it opens once the window's opening
// step has run, and gets the chance to save what is pending before the window goes.
class FormBound {
public:
    virtual ~FormBound() = default;
    virtual void formLoaded() = 0;
    // Saves what is pending. False: it could not be saved (the control has told the
    // user why), and the window stays so that nothing is lost.
    virtual bool savePending() = 0;
    // The window is going: release what the control holds.
    virtual void formUnloaded() = 0;
};

// Base of every window of the program. A window exists at most once; Forms keeps
// the registry and runs the life cycle (load → opening step → show … → unload).
class Form : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, FixedSingle, FixedDialog, Sizable };
    struct Frame {
        Border border = Border::Sizable;
        bool controlBox = true;
        bool minButton = true;
        bool maxButton = true;
        bool inTaskbar = true;
    };

    explicit Form(const QString &name);

    QString name() const { return objectName(); }

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    void setFrame(const Frame &frame);
    const Frame &frame() const { return m_frame; }
    // The inside of the window, in twips.
    void setClientSize(int widthTwips, int heightTwips);
    // Marks the window as a child of the main window, placed inside its client area.
    void setMdiChild(int leftTwips, int topTwips);
    // A top-level window's place when it is first shown, in twips from the top left of
    // the main window's inside (below its menu and toolbars), so that a window put at
    // the top left leaves both in sight. Without a main window on the screen it is
    // measured from the screen.
    void setPlace(int leftTwips, int topTwips);
    bool isMdiChild() const { return m_mdiChild; }
    QMdiSubWindow *subWindow() const { return m_subWindow; }
    bool isUnloading() const { return m_unloading; }
    // Enter presses this button wherever the focus is in the window, as pupils
    // expect from a dialog.
    void setDefaultButton(QPushButton *button);
    QPushButton *defaultButton() const { return m_default; }
    // Escape closes the window, as it closes a dialog, where no control inside it
    // takes the key itself (an open drop-down list closes first).
    void setClosedByEscape(bool closed) { m_closedByEscape = closed; }

signals:
    // Hidden or unloaded: a modal loop waiting on the window ends.
    void dismissed();

protected:
    // The window's opening step; runs once, when the window is loaded.
    virtual void load() {}
    // The window's closing step; false keeps the window open.
    virtual bool unloading() { return true; }

    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class Forms;
    Frame m_frame;
    bool m_mdiChild = false;
    QPoint m_mdiPlace;
    std::optional<QPoint> m_place; // pixels
    bool m_unloading = false;
    bool m_fixedSize = false;
    bool m_shownOnce = false;
    quint64 m_loadOrder = 0;
    QPointer<QMdiSubWindow> m_subWindow;
    QPointer<QPushButton> m_default;
    bool m_closedByEscape = false;
};

// A long piece of work of a window that lets events in while it runs (an import
// with its progress dialog). While it runs, its window is not unloaded and the
// main window does not close: either asks the work to stop (cancelRequested()),
// and the window or the main window closes as soon as the work has ended. So a
// window never goes away under work that still uses it, and nothing is left half
// done.
class LongOperation {
public:
    explicit LongOperation(Form *form);
    ~LongOperation();
    LongOperation(const LongOperation &) = delete;
    LongOperation &operator=(const LongOperation &) = delete;

    // Someone asked to close the window or the program: the work should stop.
    bool cancelRequested() const { return m_cancel; }
    // The work of this window that is running, if any.
    static LongOperation *of(const Form *form);
    // Any work running at all.
    static bool running();

private:
    friend class Forms;
    QPointer<Form> m_form;
    bool m_cancel = false;
    bool m_unloadAfter = false;
    bool m_closeMainAfter = false;
};

// The registry of loaded windows, keyed by window name.
class Forms {
public:
    using Factory = std::function<Form *()>;

    // Windows that are opened by name (from the command table) register a factory.
    static void registerWindow(const QString &name, Factory factory);
    static bool isRegistered(const QString &name);
    // Every window that can be opened by name, in no particular order.
    static QStringList registeredNames();

    static Form *find(const QString &name);
    static bool isLoaded(const QString &name) { return find(name) != nullptr; }
    // Loads the window if it is not loaded: creates it and runs its opening step.
    // Returns nullptr for a window nobody registered.
    static Form *load(const QString &name);
    static void show(const QString &name);
    // Puts a shown window on the screen and paints it at once, for a window that must
    // be seen while the program is busy before it next reads its events. A window
    // manager maps the window only after a round trip; waiting for that is bounded.
    static void paintNow(Form *form);
    // Modal for the whole program: the caller waits until the window is hidden or
    // unloaded. Every top-level window already belongs to the main window.
    static void showModal(const QString &name);
    static void hide(const QString &name);
    // Runs the closing steps, lets bound controls save, then removes the window.
    // False: the window stays (its closing step or a bound control kept it).
    static bool unload(const QString &name);

    template <class T> static T *find() { return dynamic_cast<T *>(find(QString::fromUtf8(T::Name))); }
    template <class T> static T *load()
    {
        if (T *existing = find<T>())
            return existing;
        return static_cast<T *>(adopt(new T));
    }
    template <class T> static T *show()
    {
        T *form = load<T>();
        display(form);
        return form;
    }
    template <class T> static void showModal() { runModal(load<T>()); }
    // A window to open later, named by its class: tables of windows keep one of these
    // instead of a window name, so a misspelt window does not compile. It opens
    // through the catalogue, like a command, so whatever the catalogue makes for the
    // name is what opens.
    using Opener = void (*)();
    template <class T> static void open() { show(QString::fromUtf8(T::Name)); }
    template <class T> static bool unload() { return unload(QString::fromUtf8(T::Name)); }
    // Unloads every loaded window, child windows and top-level windows alike, each
    // with its closing steps. False: at least one window stayed (it kept itself open).
    static bool unloadAll();

    // The program's one pointer to its main window: owner of every top-level window
    // (which therefore stays in front of it), and holder of the area in which child
    // windows live.
    static QPointer<QMainWindow> &mainWindow();
    // Puts a top-level window that is about to be shown for the first time over the
    // middle of the main window (when that is on the screen).
    static void placeOverMainWindow(QWidget *window);
    // Where on the screen the main window's inside begins (below its menu bar and
    // toolbars); the screen's origin when no main window is on the screen.
    static QPoint mainClientOrigin();
    // The loaded windows, in the order they were loaded.
    static QList<Form *> loaded();
    // Lets every bound control of every loaded window save what is pending.
    static bool saveAllPending();
    // Forgets every window without closing steps (the program is ending, or a test
    // starts afresh).
    static void discardAll();

private:
    static Form *adopt(Form *form);
    static void display(Form *form);
    static void runModal(Form *form);
};
