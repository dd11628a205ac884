#include "platform/form.h"
#include "platform/guard.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <exception>

#include <xcb/xcb.h>

namespace {
QHash<QString, Forms::Factory> &factories()
{
    static QHash<QString, Forms::Factory> f;
    return f;
}
QHash<QString, QPointer<Form>> &registry()
{
    static QHash<QString, QPointer<Form>> r;
    return r;
}
QMdiArea *mdiArea()
{
    QMainWindow *main = Forms::mainWindow();
    return main ? main->findChild<QMdiArea *>() : nullptr;
}

Qt::WindowFlags flagsFor(const Form::Frame &frame, bool owned)
{
    Qt::WindowFlags f = owned ? Qt::Dialog : Qt::Window;
    if (frame.border == Form::Border::None)
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame.controlBox) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (frame.minButton)
            f |= Qt::WindowMinimizeButtonHint;
        if (frame.maxButton)
            f |= Qt::WindowMaximizeButtonHint;
    }
    return f;
}

QList<FormBound *> boundControls(Form *form)
{
    QList<FormBound *> out;
    const auto children = form->findChildren<QObject *>();
    for (QObject *child : children)
        if (auto *bound = dynamic_cast<FormBound *>(child))
            out.append(bound);
    return out;
}

// Runs one step for every bound control of a window, each on its own: a failing
// control does not keep the others from their step. The first failure is passed on
// once all have run.
template <class Step>
void forEachBound(Form *form, Step step)
{
    std::exception_ptr first;
    for (FormBound *b : boundControls(form)) {
        try {
            step(b);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}
// A window of the task bar that belongs to the main window stays in front of it. The
// toolkit tells the X window manager so only for dialogs, which would lose their
// task-bar entry; an ordinary window gets the same hint here.
void tieToMainWindow(QWidget *form)
{
    QWidget *main = form->parentWidget();
    if (!main || form->windowType() != Qt::Window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !main->windowHandle())
        return;
    const auto owner = xcb_window_t(main->winId());
    const auto window = xcb_window_t(form->winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                        32, 1, &owner);
    xcb_flush(x11->connection());
}

// Ends a wait once the window system has put a window on the screen.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *window, QEventLoop *loop) : m_window(window), m_loop(loop) { window->installEventFilter(this); }
    ~ExposeWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window->isExposed())
            QTimer::singleShot(0, m_loop, &QEventLoop::quit); // after the window has handled it
        return false;
    }

private:
    QPointer<QWindow> m_window;
    QEventLoop *m_loop;
};
} // namespace

Form::Form(const QString &name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Form::setFrame(const Frame &frame)
{
    m_frame = frame;
    m_fixedSize = frame.border == Border::FixedSingle || frame.border == Border::FixedDialog
                  || frame.border == Border::None;
}

void Form::setClientSize(int widthTwips, int heightTwips)
{
    const QSize s = twips::size(widthTwips, heightTwips);
    if (m_fixedSize)
        setFixedSize(s);
    else
        resize(s);
}

void Form::setMdiChild(int leftTwips, int topTwips)
{
    m_mdiChild = true;
    m_mdiPlace = QPoint(twips::px(leftTwips), twips::px(topTwips));
}

void Form::setPlace(int leftTwips, int topTwips) { m_place = QPoint(twips::px(leftTwips), twips::px(topTwips)); }

void Form::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // Closing by the title bar is an unload like any other; it happens later, from
    // the registry, so that the window is not deleted under its own event.
    event->ignore();
    runGuarded([this] { Forms::unload(name()); });
}

void Form::setDefaultButton(QPushButton *button)
{
    if (m_default)
        m_default->setDefault(false);
    m_default = button;
    if (button) {
        button->setAutoDefault(true);
        button->setDefault(true);
    }
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Child controls leave Enter alone (a line edit, a closed drop-down box); here it
    // becomes a press of the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_default && m_default->isEnabled()
        && m_default->isVisible()) {
        // A held Enter repeats; the repeats of an Enter that closed a window in front
        // (a feedback window) land here and must not press this window's button.
        if (!event->isAutoRepeat())
            m_default->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_closedByEscape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit dismissed();
}

void Forms::registerWindow(const QString &name, Factory factory) { factories().insert(name, std::move(factory)); }

bool Forms::isRegistered(const QString &name) { return factories().contains(name); }

QStringList Forms::registeredNames() { return factories().keys(); }

Form *Forms::find(const QString &name)
{
    auto it = registry().find(name);
    if (it == registry().end())
        return nullptr;
    if (it->isNull()) {
        registry().erase(it);
        return nullptr;
    }
    return it->data();
}

Form *Forms::adopt(Form *form)
{
    static quint64 loads = 0;
    form->m_loadOrder = ++loads;
    registry().insert(form->name(), form);
    QMainWindow *main = mainWindow();
    if (!form->m_mdiChild) {
        // Every top-level window belongs to the main window: a click on the main window
        // never buries it. Those in the task bar stay ordinary windows there; the
        // others are its dialogs.
        const bool dialog = !form->m_frame.inTaskbar && main;
        const QSize keep = form->size();
        form->setParent(main, flagsFor(form->m_frame, dialog));
        form->resize(keep);
    }
    // The bound controls open once the opening step is done, even when it failed:
    // the window stays in the state it reached, and the step's failure goes on to
    // the caller.
    std::exception_ptr failed;
    try {
        form->load();
    } catch (...) {
        failed = std::current_exception();
    }
    try {
        forEachBound(form, [](FormBound *b) { b->formLoaded(); });
    } catch (...) {
        if (!failed)
            failed = std::current_exception();
    }
    if (failed)
        std::rethrow_exception(failed);
    return form;
}

Form *Forms::load(const QString &name)
{
    if (Form *existing = find(name))
        return existing;
    auto it = factories().find(name);
    if (it == factories().end())
        return nullptr;
    return adopt((*it)());
}

void Forms::display(Form *form)
{
    if (!form || form->m_unloading)
        return;
    QMdiArea *area = form->m_mdiChild ? mdiArea() : nullptr;
    if (area) {
        if (!form->m_subWindow) {
            const QSize inner = form->size();
            auto *sub = new QMdiSubWindow(area);
            sub->setObjectName(form->name() + QStringLiteral("_frame"));
            sub->setWidget(form);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            Qt::WindowFlags f = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (form->m_frame.controlBox) {
                f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                if (form->m_frame.minButton)
                    f |= Qt::WindowMinimizeButtonHint;
                if (form->m_frame.maxButton)
                    f |= Qt::WindowMaximizeButtonHint;
            }
            sub->setWindowFlags(f);
            area->addSubWindow(sub);
            sub->setWindowTitle(form->windowTitle());
            sub->setWindowIcon(form->windowIcon().isNull() ? QIcon(QStringLiteral(":/pictures/icon.svg"))
                                                            : form->windowIcon());
            sub->move(form->m_mdiPlace);
            // Size the frame so that the inside is exactly the window's own size.
            const QMargins m = sub->contentsMargins();
            sub->resize(inner.width() + m.left() + m.right(), inner.height() + m.top() + m.bottom());
            if (form->m_fixedSize)
                sub->setFixedSize(sub->size());
            form->m_subWindow = sub;
        }
        form->show();
        form->m_subWindow->show();
        area->setActiveSubWindow(form->m_subWindow);
        form->m_subWindow->raise();
        return;
    }
    if (!form->m_shownOnce) {
        form->m_shownOnce = true;
        // A window that its opening step did not place comes up over the middle of
        // the main window, not wherever the window manager finds room (with the main
        // window maximized, that is over its menus and first toolbar keys).
        if (form->m_place)
            form->move(mainClientOrigin() + *form->m_place);
        else if (!form->testAttribute(Qt::WA_Moved))
            placeOverMainWindow(form);
        form->show();
        tieToMainWindow(form); // after show: showing a window of this kind clears the hint
    }
    form->show();
    form->raise();
    form->activateWindow();
}

void Forms::placeOverMainWindow(QWidget *form)
{
    QMainWindow *main = mainWindow();
    if (!main || !main->isVisible() || main->isMinimized())
        return;
    // The window's frame is not known before it is shown; the main window's frame
    // from the same window manager stands in for it.
    const QSize frameExtra = main->frameGeometry().size() - main->geometry().size();
    QRect r(QPoint(), form->size() + frameExtra);
    r.moveCenter(main->frameGeometry().center());
    // Keep the title bar on the screen the main window is on.
    if (QScreen *screen = main->screen()) {
        const QRect avail = screen->availableGeometry();
        r.moveLeft(std::clamp(r.left(), avail.left(), std::max(avail.left(), avail.right() - r.width())));
        r.moveTop(std::clamp(r.top(), avail.top(), std::max(avail.top(), avail.bottom() - r.height())));
    }
    form->move(r.topLeft());
}

QPoint Forms::mainClientOrigin()
{
    QMainWindow *main = mainWindow();
    if (!main || !main->isVisible() || main->isMinimized())
        return {};
    // The area of the child windows begins below the menu bar and the toolbar strip.
    QWidget *inside = mdiArea();
    if (!inside)
        inside = main->centralWidget() ? main->centralWidget() : main;
    return inside->mapToGlobal(QPoint(0, 0));
}

void Forms::show(const QString &name) { display(load(name)); }

void Forms::paintNow(Form *form)
{
    if (!form || !form->isVisible())
        return;
    QWindow *window = form->window()->windowHandle();
    if (window && !window->isExposed()) {
        // Wait for the window system's expose, but never long: a splash that is late
        // is better than a program that hangs on it.
        constexpr int MaxWaitMs = 300;
        QEventLoop loop;
        ExposeWatch watch(window, &loop);
        QTimer::singleShot(MaxWaitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    form->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Forms::runModal(Form *form)
{
    if (!form)
        return;
    QPointer<Form> guard(form);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(form, &Form::dismissed, &loop, &QEventLoop::quit);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    display(form);
    if (form->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

void Forms::showModal(const QString &name) { runModal(load(name)); }

void Forms::hide(const QString &name)
{
    if (Form *form = find(name)) {
        if (form->m_subWindow)
            form->m_subWindow->hide();
        form->hide();
    }
}

namespace {
QList<LongOperation *> &longOperations()
{
    static QList<LongOperation *> running;
    return running;
}
} // namespace

LongOperation::LongOperation(Form *form) : m_form(form) { longOperations().append(this); }

LongOperation::~LongOperation()
{
    longOperations().removeAll(this);
    // What was asked while the work ran happens now, once the caller has unwound.
    if (m_closeMainAfter) {
        if (QMainWindow *main = Forms::mainWindow())
            QTimer::singleShot(0, main, [main] { main->close(); });
    } else if (m_unloadAfter && m_form) {
        const QString name = m_form->name();
        QTimer::singleShot(0, m_form, [name] { runGuarded([&] { Forms::unload(name); }); });
    }
}

LongOperation *LongOperation::of(const Form *form)
{
    for (LongOperation *op : std::as_const(longOperations()))
        if (op->m_form == form)
            return op;
    return nullptr;
}

bool LongOperation::running() { return !longOperations().isEmpty(); }

bool Forms::unload(const QString &name)
{
    Form *form = find(name);
    if (!form || form->m_unloading)
        return true;
    if (LongOperation *op = LongOperation::of(form)) {
        op->m_cancel = true;
        op->m_unloadAfter = true;
        return false;
    }
    form->m_unloading = true;
    struct Reset {
        Form *form;
        bool done = false;
        ~Reset()
        {
            if (!done)
                form->m_unloading = false;
        }
    } reset{form};

    if (!form->unloading())
        return false;
    const QList<FormBound *> bound = boundControls(form);
    for (FormBound *b : bound)
        if (!b->savePending())
            return false;
    reset.done = true;
    // From here on the window goes, whatever a control does while letting go.
    std::exception_ptr failed;
    try {
        forEachBound(form, [](FormBound *b) { b->formUnloaded(); });
    } catch (...) {
        failed = std::current_exception();
    }

    registry().remove(name);
    QWidget *outer = form->m_subWindow ? static_cast<QWidget *>(form->m_subWindow.data()) : form;
    form->hide();
    outer->hide();
    emit form->dismissed();
    outer->deleteLater();
    if (failed)
        std::rethrow_exception(failed);
    return true;
}

bool Forms::unloadAll()
{
    if (LongOperation::running()) {
        // The program ends once the work has stopped; until then every window stays.
        for (LongOperation *op : std::as_const(longOperations())) {
            op->m_cancel = true;
            op->m_closeMainAfter = true;
        }
        return false;
    }
    // The window loaded last goes first.
    QStringList names;
    for (Form *form : loaded())
        names.prepend(form->name());
    // Each window on its own: one that stays or fails does not keep the others.
    for (const QString &name : std::as_const(names))
        runGuarded([&] { unload(name); });
    return loaded().isEmpty();
}

QPointer<QMainWindow> &Forms::mainWindow()
{
    static QPointer<QMainWindow> main;
    return main;
}

QList<Form *> Forms::loaded()
{
    QList<Form *> out;
    for (const auto &p : std::as_const(registry()))
        if (p)
            out.append(p.data());
    std::sort(out.begin(), out.end(), [](Form *a, Form *b) { return a->m_loadOrder < b->m_loadOrder; });
    return out;
}

bool Forms::saveAllPending()
{
    for (Form *form : loaded())
        for (FormBound *b : boundControls(form))
            if (!b->savePending())
                return false;
    return true;
}

void Forms::discardAll()
{
    const auto forms = loaded();
    registry().clear();
    for (Form *form : forms) {
        // Also called while a test's fixture is torn down: nothing may escape.
        try {
            forEachBound(form, [](FormBound *b) { b->formUnloaded(); });
        } catch (...) {
        }
        form->m_unloading = true;
        QWidget *outer = form->m_subWindow ? static_cast<QWidget *>(form->m_subWindow.data()) : form;
        outer->hide();
        delete outer;
    }
}
