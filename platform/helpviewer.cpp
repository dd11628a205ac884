/*
 * Shows help files in one shared top-level window. showHelp checks that the file can be read
 * before it builds anything. It creates the window on first use and places it over the main
 * window, then loads the file's HTML. It scrolls to the requested topic and brings the window to
 * the front. The window deletes itself when closed, and the guarded pointer then reads null, so
 * the next call builds a new window.
 */
#include "platform/helpviewer.h"
#include "platform/apperror.h"
#include "platform/form.h"
#include "platform/guard.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace {
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow()
    {
        setObjectName(QStringLiteral("HelpViewer"));
        // Closing destroys the window, which clears g_window. Window, displayedFile and
        // closeWindow all check that pointer for null.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
        resize(760, 620);
        auto *layout = new QVBoxLayout(this);
        auto *bar = new QHBoxLayout;
        auto *back = new QPushButton(QStringLiteral("&Zurück"), this);
        auto *home = new QPushButton(QStringLiteral("&Inhalt"), this);
        auto *close = new QPushButton(QStringLiteral("&Schließen"), this);
        bar->addWidget(back);
        bar->addWidget(home);
        bar->addStretch();
        bar->addWidget(close);
        layout->addLayout(bar);
        browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("HelpText"));
        browser->setOpenExternalLinks(false);
        // With external links off, a link is followed inside the browser and goes into its
        // history, which the back button uses.
        browser->setOpenLinks(true);
        layout->addWidget(browser);
        connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
        connectGuarded(home, &QPushButton::clicked, browser, [this] {
            browser->moveCursor(QTextCursor::Start);
            browser->ensureCursorVisible();
        });
        connect(close, &QPushButton::clicked, this, &QWidget::close);
    }
    QTextBrowser *browser;
    QString file;
};

// Guarded pointer: it becomes null by itself once the window deletes itself on close.
QPointer<HelpWindow> g_window;
} // namespace

void HelpViewer::showHelp()
{
    QFile f(helpFile);
    // A directory or a file that cannot be opened counts as missing. The throw comes before any
    // window is made, so a failed call leaves nothing on the screen.
    if (!QFileInfo(helpFile).isFile() || !f.open(QIODevice::ReadOnly))
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("Datei nicht gefunden: %1").arg(helpFile));
    if (!g_window) {
        g_window = new HelpWindow;
        // Placement happens only when the window is first created. A window already shown keeps
        // wherever the user moved it.
        Forms::placeOverMainWindow(g_window);
    }
    // The file is reloaded and shown from its start unless the command is ForceFile and that same
    // file is already displayed. In that case the reader's place is kept. Any other command
    // reloads the file, even when it is the same one.
    if (helpCommand != ForceFile || g_window->file != helpFile) {
        g_window->browser->setHtml(QString::fromUtf8(f.readAll()));
        g_window->browser->moveCursor(QTextCursor::Start);
        g_window->file = helpFile;
    }
    // The anchor scroll comes after the load, so it works on the new text.
    if (!topic.isEmpty())
        g_window->browser->scrollToAnchor(topic);
    g_window->setWindowTitle(QStringLiteral("Sprachwabe – Hilfe"));
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

QWidget *HelpViewer::window() { return g_window; }
QString HelpViewer::displayedFile() { return g_window ? g_window->file : QString(); }
void HelpViewer::closeWindow()
{
    if (g_window)
        g_window->close();
}

#include "helpviewer.moc"
