#include "support/fixture.h"

#include "about/drawtransparent.h"
#include "about/frmCredit.h"
#include "about/frmInfo.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/picturebox.h"
#include "platform/program.h"

#include <QPushButton>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// The transparent copy and the scrolling credits, frame by frame.
class tst_Credits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }

    void drawTransparent_data();
    void drawTransparent();

    void frames_data();
    void frames();
    void everyFrameWrapsWithoutAGap();

    void closingEndsTheLoopAndReturnsToInfo();
    void beendenEndsTheProgram();
    void failedOpeningReportsAndCloses();
};

namespace {
using Pixels = QList<quint32>; // 0x00BBGGRR, row by row

std::unique_ptr<Bitmap> bitmapOf(const Pixels &pixels, int width)
{
    auto b = Bitmap::colour(width, int(pixels.size()) / width);
    for (int i = 0; i < pixels.size(); ++i)
        b->image().setPixel(i % width, i / width, toQRgb(pixels[i]));
    return b;
}

Pixels pixelsOf(const Bitmap &b)
{
    Pixels out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out << fromQRgb(b.image().pixel(x, y));
    return out;
}

// Row r of the test credits carries r in its colour (never black), except the two
// columns on the left, which are black and let the background through.
constexpr int CodeColumn = 5;
QImage codedCredits()
{
    QImage image(206, 774, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < 774; ++y)
        for (int x = 2; x < 206; ++x)
            image.setPixel(x, y, qRgb(1 + y % 200, 1 + y / 200, 77));
    return image;
}
int rowCode(QRgb c) { return (qRed(c) - 1) + 200 * (qGreen(c) - 1); }

constexpr QRgb Page1 = 0xFFC80000; // background 1: red
constexpr QRgb Page2 = 0xFF0000C8; // background 2: blue

frmCredit *creditsWithCodedPictures()
{
    auto *credits = Forms::load<frmCredit>();
    credits->picForeground->setPicture(codedCredits());
    QImage page(206, 140, QImage::Format_RGB32);
    page.fill(Page1);
    credits->picBackground1->setPicture(page);
    page.fill(Page2);
    credits->picBackground2->setPicture(page);
    return credits;
}
} // namespace

// ---- DrawTransparent ------------------------------------------------------------

void tst_Credits::drawTransparent_data()
{
    QTest::addColumn<Pixels>("source"); // 3 × 2
    QTest::addColumn<QRect>("from");    // source rectangle
    QTest::addColumn<QPoint>("to");     // place in the target
    QTest::addColumn<quint32>("transparent");
    QTest::addColumn<Pixels>("expected"); // 3 × 2 target, which starts as T

    // The target starts with these six pixels.
    constexpr quint32 t0 = 0x00102030, t1 = 0x00405060, t2 = 0x00708090, t3 = 0x00A0B0C0, t4 = 0x00D0E0F0,
                      t5 = 0x00112233;
    constexpr quint32 black = 0, nearBlack = 0x00000001, white = 0x00FFFFFF, red = 0x000000FF, green = 0x0000FF00;
    const QRect all(0, 0, 3, 2);

    QTest::newRow("black shows the target") << Pixels{black, black, black, black, black, black} << all << QPoint()
                                            << black << Pixels{t0, t1, t2, t3, t4, t5};
    QTest::newRow("colours, near-black and white are drawn")
        << Pixels{red, nearBlack, white, black, green, 0x00010101} << all << QPoint() << black
        << Pixels{red, nearBlack, white, t3, green, 0x00010101};
    QTest::newRow("another transparent colour; black is drawn")
        << Pixels{green, black, red, green, white, green} << all << QPoint() << green
        << Pixels{t0, black, red, t3, white, t5};
    QTest::newRow("part of the source to another place")
        << Pixels{red, red, red, red, black, green} << QRect(1, 1, 2, 1) << QPoint(0, 0) << black
        << Pixels{t0, green, t2, t3, t4, t5};
    QTest::newRow("reaching past the target's edge")
        << Pixels{red, green, white, nearBlack, black, red} << QRect(0, 0, 3, 2) << QPoint(1, 1) << black
        << Pixels{t0, t1, t2, t3, red, green};
}

void tst_Credits::drawTransparent()
{
    QFETCH(Pixels, source);
    QFETCH(QRect, from);
    QFETCH(QPoint, to);
    QFETCH(quint32, transparent);
    QFETCH(Pixels, expected);
    const Pixels start{0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0, 0x00D0E0F0, 0x00112233};

    // The device that leaves a colour out by itself, and the masks: the same result.
    for (bool deviceTransparency : {true, false}) {
        auto srcBitmap = bitmapOf(source, 3);
        auto dstBitmap = bitmapOf(start, 3);
        Surface src(srcBitmap.get());
        Surface dst(dstBitmap.get(), deviceTransparency);
        src.setBackgroundColour(0x00345678);
        dst.setBackgroundColour(0x00ABCDEF);
        DrawTransparent(dst, to.x(), to.y(), from.width(), from.height(), src, from.x(), from.y(), transparent);
        const char *path = deviceTransparency ? "device" : "masks";
        QVERIFY2(pixelsOf(*dstBitmap) == expected, path);
        // The source and both surfaces' settings are as they were.
        QVERIFY2(pixelsOf(*srcBitmap) == source, path);
        QCOMPARE(src.backgroundColour(), 0x00345678u);
        QCOMPARE(dst.backgroundColour(), 0x00ABCDEFu);
        QCOMPARE(dst.backgroundMode(), BackgroundMode::Opaque);
        QCOMPARE(src.selected(), srcBitmap.get());
    }
}

// ---- RollCredits, one frame at a time ----------------------------------------------

void tst_Credits::frames_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("scrollOffset"); // after the frame
    QTest::addColumn<int>("frameCounter");
    QTest::addColumn<int>("sliceHeight");
    QTest::addColumn<int>("topRow"); // credits row at the top of the view
    QTest::addColumn<int>("page");   // background picture 1 or 2

    // The view is 136 rows high inside its border; the credits 774.
    QTest::newRow("first frame from row 1") << 1 << 1 << 1 << 136 << 1 << 2;
    QTest::newRow("counter 20: still page 2") << 20 << 20 << 20 << 136 << 20 << 2;
    QTest::newRow("counter 21: page 1") << 21 << 21 << 21 << 136 << 21 << 1;
    QTest::newRow("counter 40: page 1") << 40 << 40 << 40 << 136 << 40 << 1;
    QTest::newRow("counter back to 0: page 2") << 41 << 41 << 0 << 136 << 41 << 2;
    QTest::newRow("second cycle, counter 20") << 61 << 61 << 20 << 136 << 61 << 2;
    QTest::newRow("second cycle, counter 21") << 62 << 62 << 21 << 136 << 62 << 1;
    QTest::newRow("last frame without wrap") << 638 << 638 << 23 << 136 << 638 << 1;
    QTest::newRow("first frame with wrap") << 639 << 639 << 24 << 135 << 639 << 1;
    QTest::newRow("one row of the end left") << 773 << 773 << 35 << 1 << 773 << 1;
    QTest::newRow("offset 774 shows row 0") << 774 << 0 << 36 << 0 << 0 << 1;
    QTest::newRow("then row 1 again") << 775 << 1 << 37 << 136 << 1 << 1;
}

void tst_Credits::frames()
{
    QFETCH(int, frame);
    QFETCH(int, scrollOffset);
    QFETCH(int, frameCounter);
    QFETCH(int, sliceHeight);
    QFETCH(int, topRow);
    QFETCH(int, page);
    Fixture fx;
    frmCredit *credits = creditsWithCodedPictures();
    QCOMPARE(credits->picCredits->scaleHeight(), 136);
    credits->restartRoll();
    for (int i = 0; i < frame; ++i)
        credits->rollFrame();
    const frmCredit::RollState &r = credits->rollState();
    QCOMPARE(r.ScrollOffset, scrollOffset);
    QCOMPARE(int(r.FrameCounter), frameCounter);
    QCOMPARE(r.SliceHeight, sliceHeight);
    const QImage &view = credits->picCredits->image();
    QCOMPARE(rowCode(view.pixel(CodeColumn, 0)), topRow);
    QCOMPARE(view.pixel(0, 0), page == 1 ? Page1 : Page2);
}

void tst_Credits::everyFrameWrapsWithoutAGap()
{
    // Two full turns: every row of the view shows the credits row that follows the
    // one above it, across the end of the credits too, and the black columns show
    // the background of the moment.
    Fixture fx;
    frmCredit *credits = creditsWithCodedPictures();
    credits->restartRoll();
    const QImage *view = nullptr;
    int top = 0;
    for (int frame = 1; frame <= 2 * 774; ++frame) {
        credits->rollFrame();
        view = &credits->picCredits->image();
        top = (top + 1) % 774;
        const int counter = credits->rollState().FrameCounter;
        const QRgb page = counter <= 20 ? Page2 : Page1;
        for (int y = 0; y < view->height(); ++y) {
            const int row = rowCode(view->pixel(CodeColumn, y));
            if (row != (top + y) % 774 || view->pixel(1, y) != page)
                QFAIL(qPrintable(QStringLiteral("frame %1, view row %2: credits row %3").arg(frame).arg(y).arg(row)));
        }
    }
    // The credits picture itself is untouched by all the copying.
    QCOMPARE(credits->picForeground->image(), codedCredits());
}

// ---- the loop in the window ----------------------------------------------------

namespace {
// Acts on the credits window once it has reached the state a test waits for, however
// long a busy machine takes (the click that opens it returns only when it is closed).
// It is looked at after each frame; after a generous deadline the test acts anyway and
// its checks tell what was missing.
void whenCredits(std::function<bool(frmCredit *)> ready, std::function<void(frmCredit *)> act)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [=] {
        frmCredit *credits = Forms::find<frmCredit>();
        if (!credits || (!ready(credits) && !clock->hasExpired(20000)))
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        act(credits);
    });
    poll->start();
}
} // namespace

void tst_Credits::closingEndsTheLoopAndReturnsToInfo()
{
    Fixture fx;
    auto *info = Forms::show<frmInfo>();
    int offsetSeen = 0;
    bool rollingSeen = false;
    // Half a second of frames: well past where a new opening starts.
    whenCredits([](frmCredit *c) { return c->isRolling() && c->rollState().ScrollOffset > 30; }, [&](frmCredit *credits) {
        rollingSeen = credits->isRolling();
        offsetSeen = credits->rollState().ScrollOffset;
        credits->close(); // the title bar's close box
    });
    info->Command2->click(); // modal: returns when the credits are closed
    QVERIFY(rollingSeen);
    QVERIFY(offsetSeen > 30);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmCredit")));
    QVERIFY(info->isVisible());
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());

    // A new opening starts from the top again.
    int restartOffset = -1;
    whenCredits([](frmCredit *c) { return c->isRolling(); }, [&](frmCredit *credits) {
        restartOffset = credits->rollState().ScrollOffset;
        Forms::unload<frmCredit>();
    });
    info->Command2->click();
    QVERIFY(restartOffset >= 1 && restartOffset < offsetSeen);
}

void tst_Credits::beendenEndsTheProgram()
{
    Fixture fx;
    int exits = 0;
    ProgramTesting::setExitHook([&] { ++exits; });
    auto *info = Forms::show<frmInfo>();
    bool stoppedAtOnce = false;
    whenCredits([](frmCredit *c) { return c->isRolling(); }, [&](frmCredit *credits) {
        QTest::mouseClick(credits->Command1, Qt::LeftButton);
        stoppedAtOnce = credits->StopCredits;
        // The test's stand-in for the end leaves the window open: close it.
        Forms::unload<frmCredit>();
    });
    info->Command2->click();
    QCOMPARE(exits, 1);
    QVERIFY(stoppedAtOnce);
}

void tst_Credits::failedOpeningReportsAndCloses()
{
    Fixture fx;
    const QString keep = frmCredit::backgroundPicture;
    frmCredit::backgroundPicture = fx.folder() + QStringLiteral("/missing.svg");
    auto *info = Forms::show<frmInfo>();
    info->Command2->click();
    frmCredit::backgroundPicture = keep;

    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Error 53: Datei nicht gefunden."));
    QCOMPARE(shown[0].title, QStringLiteral("Sprachwabe Second Edition Alpha 5"));
    QCOMPARE(shown[0].icon, MsgIcon::Exclamation);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmCredit")));
    QVERIFY(info->isVisible());
}

SPRACHWABE_TEST_MAIN(tst_Credits)
#include "tst_credits.moc"
