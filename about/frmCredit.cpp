#include "about/frmCredit.h"
#include "about/creditspicture.h"
#include "about/drawtransparent.h"
#include "platform/apperror.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picturebox.h"
#include "platform/program.h"
#include "platform/twips.h"
#include "platform/traps.h"
#include "views/controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHideEvent>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>

QString frmCredit::backgroundPicture = QStringLiteral(":/pictures/notebook.svg");

namespace {
// A background picture, 206 × 140 pixels.
QImage notebookPage(const QString &resource)
{
    QSvgRenderer svg(resource);
    if (!svg.isValid())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("Datei nicht gefunden"));
    QImage page(206, 140, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    svg.render(&painter);
    return page;
}
} // namespace

frmCredit::frmCredit() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Credits"));
    setFrame({Border::Sizable, true, true, true, true});
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    setFont(sansFont(8.25));
    setClientSize(3120, 2520);

    picCredits = new PictureBox(this, QStringLiteral("picCredits"), true);
    picCredits->setBackColour(rgbColour(255, 255, 192));
    picCredits->setGeometry(twips::rect(0, 0, 3090, 2100));
    picCredits->setAccessibleName(QStringLiteral("Credits"));
    picCredits->setAccessibleDescription(creditsText());

    Command1 = controls::button(this, "Command1", QStringLiteral("Beenden"), {960, 2160, 1215, 315}, sansFont(8.25),
                                {.toolTip = QStringLiteral("Sprachwabe beenden")});

    // The pictures live in hidden boxes that are as large as their pictures.
    auto hidden = [this](const char *name) {
        auto *box = new PictureBox(this, QString::fromUtf8(name), false);
        box->setAutoSize(true);
        box->setVisible(false);
        return box;
    };
    picForeground = hidden("picForeground");
    picBackground1 = hidden("picBackground1");
    picBackground2 = hidden("picBackground2");

    onClick(Command1, [this] {
        // The program ends, the scrolling with it.
        if (endProgram())
            StopCredits = true;
    });
    // However the program ends, the loop must give way to it.
    connectGuarded(qApp, &QCoreApplication::aboutToQuit, this, [this] { stopRolling(); });
}

void frmCredit::load()
{
    withClosingTrap(this, [this] {
        const QImage page = notebookPage(backgroundPicture);
        picBackground1->setPicture(page);
        picBackground2->setPicture(page);
        picForeground->setPicture(creditsPicture());
        // The view takes the size of the background picture.
        picCredits->setOuterSize(picBackground2->width(), picBackground2->height());
    });
}

bool frmCredit::unloading()
{
    stopRolling();
    return true;
}

void frmCredit::stopRolling()
{
    StopCredits = true;
    if (m_wait)
        m_wait->quit();
}

bool frmCredit::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        startRolling();
    return Form::event(event);
}

void frmCredit::hideEvent(QHideEvent *event)
{
    // Hidden by the program (not just minimised): nothing to scroll for.
    if (!event->spontaneous())
        stopRolling();
    Form::hideEvent(event);
}

void frmCredit::startRolling()
{
    if (m_rolling || m_startQueued)
        return;
    // The loop starts once the activation has been handled in full (focus and all),
    // and runs until the window closes.
    m_startQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_startQueued = false;
            if (isUnloading() || !isVisible())
                return;
            StopCredits = false;
            runGuarded([this] { RollCredits(); });
        },
        Qt::QueuedConnection);
}

void frmCredit::RollCredits()
{
    QPointer<frmCredit> alive(this);
    // Whichever way the loop ends, a later activation may start it again.
    struct Running {
        QPointer<frmCredit> form;
        ~Running()
        {
            if (form)
                form->m_rolling = false;
        }
    } running{alive};
    m_rolling = true;
    restartRoll();

    constexpr qint64 period = 1'000'000'000 / FramesPerSecond;
    QElapsedTimer clock;
    clock.start();
    qint64 due = 0;
    while (!StopCredits) {
        rollFrame();
        // Shows the frame and handles the pupil's clicks and the closing.
        QCoreApplication::processEvents();
        if (!alive)
            return;
        due += period;
        const qint64 now = clock.nsecsElapsed();
        if (due < now - period)
            due = now; // far behind (a busy machine): go on from here instead of rushing
        if (!StopCredits && due > now)
            waitForNextFrame(int((due - now + 999'999) / 1'000'000));
        if (!alive)
            return;
    }
}

void frmCredit::waitForNextFrame(int milliseconds)
{
    // Waits with the window's messages still handled, without holding the core.
    QPointer<frmCredit> alive(this);
    QEventLoop wait;
    m_wait = &wait;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &wait, &QEventLoop::quit);
    const int result = wait.exec();
    if (!alive)
        return;
    m_wait = nullptr;
    if (result != 0)
        StopCredits = true; // the program is ending: no event loop runs any more
}

void frmCredit::rollFrame()
{
    RollState &r = m_roll;
    r.ScrollOffset = r.ScrollOffset + 1;
    if (r.FrameCounter == 40)
        r.FrameCounter = -1;
    r.FrameCounter = qint16(r.FrameCounter + 1);

    picCredits->clear();

    // Sizes and surfaces are looked up afresh in every frame.
    const int viewHeight = picCredits->scaleHeight();
    const int creditsHeight = picForeground->scaleHeight();
    const int creditsWidth = picForeground->scaleWidth();
    PictureBox *background = r.FrameCounter <= 20 ? picBackground2 : picBackground1;
    blockCopy(picCredits->surface(), 0, 0, background->scaleWidth(), creditsHeight, background->surface(), 0, 0,
              RasterOp::SourceCopy);

    if (r.ScrollOffset + viewHeight > creditsHeight)
        r.SliceHeight = creditsHeight - r.ScrollOffset;
    else
        r.SliceHeight = viewHeight;

    // The credits from row ScrollOffset downwards fill the top of the view ...
    DrawTransparent(picCredits->surface(), 0, 0, creditsWidth, r.SliceHeight, picForeground->surface(), 0,
                    r.ScrollOffset, BlackColour);
    // ... and their top follows their end, without a gap.
    if (r.SliceHeight < viewHeight)
        DrawTransparent(picCredits->surface(), 0, r.SliceHeight, creditsWidth, viewHeight - r.SliceHeight,
                        picForeground->surface(), 0, 0, BlackColour);

    if (r.SliceHeight == 0)
        r.ScrollOffset = 0;
}
