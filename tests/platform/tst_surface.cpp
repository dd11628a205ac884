/*
 * Checks blockCopy, the copy between Surfaces that wrap Bitmaps, pixel by pixel for each raster
 * operation and each mix of colour and monochrome. Each test builds small bitmaps, wraps them in a
 * source and a target Surface, sets the colours that the conversions use, copies and reads the
 * pixels back. Further tests cover clipping at both edges, monochrome rows copied at any bit
 * offset, and what bitmaps and capabilities a screen and a memory surface give out.
 */
#include "platform/surface.h"

#include <QTest>

// The copy rules that transparent drawing is built on, one pixel at a time.
class tst_Surface : public QObject {
    Q_OBJECT
private slots:
    void copyRules_data();
    void copyRules();
    void onlyTheOverlapArrives();
    void monochromeRowsAtAnyBit_data();
    void monochromeRowsAtAnyBit();
    void compatibleBitmaps();
};

// Needed so the data columns and QFETCH can hold a RasterOp.
Q_DECLARE_METATYPE(RasterOp)

namespace {
// A 1 × 1 bitmap holding `value`: a colour (0x00BBGGRR), or 0/1 when monochrome.
std::unique_ptr<Bitmap> pixel(bool mono, ColourRef value)
{
    // A monochrome value is a palette index, 0 or 1, and is set as it stands; a colour goes
    // through toQRgb.
    if (mono) {
        auto b = Bitmap::monochrome(1, 1);
        b->image().setPixel(0, 0, value);
        return b;
    }
    auto b = Bitmap::colour(1, 1);
    b->image().setPixel(0, 0, toQRgb(value));
    return b;
}

ColourRef valueOf(const Bitmap &b)
{
    // The inverse of pixel(): an index for monochrome, a colour converted back with fromQRgb
    // otherwise.
    return b.isMonochrome() ? ColourRef(b.image().pixelIndex(0, 0)) : fromQRgb(b.image().pixel(0, 0));
}
} // namespace

void tst_Surface::copyRules_data()
{
    QTest::addColumn<bool>("srcMono");
    QTest::addColumn<bool>("dstMono");
    QTest::addColumn<quint32>("src");
    QTest::addColumn<quint32>("dst");
    QTest::addColumn<RasterOp>("op");
    QTest::addColumn<bool>("dstTransparentMode");
    QTest::addColumn<quint32>("expected");

    // Source background 0x00336699 (what colour → monochrome compares with);
    // target background 0x0000C0FF and text 0x00400020 (what monochrome → colour gives).
    constexpr ColourRef srcBack = 0x00336699;
    // Short names keep each row on one line: copy, inverted copy, and, or.
    const auto C = RasterOp::SourceCopy, N = RasterOp::NotSourceCopy, A = RasterOp::SourceAnd,
               P = RasterOp::SourcePaint;
    QTest::newRow("colour copy") << false << false << 0x00102030u << 0x00FFFFFFu << C << false << 0x00102030u;
    // Every colour byte is inverted and the top byte stays zero: 0x112233 becomes 0xEEDDCC.
    QTest::newRow("colour inverted") << false << false << 0x00112233u << 0u << N << false << 0x00EEDDCCu;
    // Each byte 0x3C and 0xF0 gives 0x30; the or row below gives 0xFC.
    QTest::newRow("colour and") << false << false << 0x003C3C3Cu << 0x00F0F0F0u << A << false << 0x00303030u;
    QTest::newRow("colour or") << false << false << 0x003C3C3Cu << 0x00F0F0F0u << P << false << 0x00FCFCFCu;
    // A colour pixel equal to the source's background turns into 1; srcBack must match the
    // background set in copyRules.
    QTest::newRow("colour to mono, background colour") << false << true << srcBack << 0u << C << false << 1u;
    // One step off the background turns into 0, overwriting a target that was 1.
    QTest::newRow("colour to mono, one step off") << false << true << srcBack + 1 << 1u << C << false << 0u;
    // Monochrome 1 takes the target's background colour and 0 its text colour.
    QTest::newRow("mono 1 to colour") << true << false << 1u << 0u << C << false << 0x0000C0FFu;
    QTest::newRow("mono 0 to colour") << true << false << 0u << 0u << C << false << 0x00400020u;
    // 1 first becomes the target background 0x00C0FF, then is anded with 0x123456: 00&12, C0&34
    // and FF&56 give 0x000056.
    QTest::newRow("mono 1 and colour: background colour") << true << false << 1u << 0x00123456u << A << false
                                                          << 0x00000056u;
    QTest::newRow("mono inverted") << true << true << 1u << 1u << N << false << 0u;
    QTest::newRow("mono and") << true << true << 0u << 1u << A << false << 0u;
    QTest::newRow("mono or") << true << true << 1u << 0u << P << false << 1u;
    // In transparent mode a source pixel equal to the target's background is skipped, so the
    // target keeps its own pixel; the next row, one step off, is copied.
    QTest::newRow("leave out the target's background") << false << false << 0x0000C0FFu << 0x00ABCDEFu << C << true
                                                       << 0x00ABCDEFu;
    QTest::newRow("leave out nothing else") << false << false << 0x0000C0FEu << 0x00ABCDEFu << C << true
                                            << 0x0000C0FEu;
}

void tst_Surface::copyRules()
{
    QFETCH(bool, srcMono);
    QFETCH(bool, dstMono);
    QFETCH(quint32, src);
    QFETCH(quint32, dst);
    QFETCH(RasterOp, op);
    QFETCH(bool, dstTransparentMode);
    QFETCH(quint32, expected);

    auto srcBitmap = pixel(srcMono, src);
    auto dstBitmap = pixel(dstMono, dst);
    Surface source(srcBitmap.get());
    Surface target(dstBitmap.get());
    source.setBackgroundColour(0x00336699);
    source.setTextColour(0x00FFFFFF); // a source's text colour plays no part
    target.setBackgroundColour(0x0000C0FF);
    target.setTextColour(0x00400020);
    if (dstTransparentMode)
        target.setBackgroundMode(BackgroundMode::NewTransparent);
    // One pixel from (0,0) to (0,0); blockCopy reports success before the value is read.
    QVERIFY(blockCopy(target, 0, 0, 1, 1, source, 0, 0, op));
    QCOMPARE(valueOf(*dstBitmap), expected);
    // The source is left as it was.
    QCOMPARE(valueOf(*srcBitmap), src);
}

void tst_Surface::onlyTheOverlapArrives()
{
    // 3 × 3 source of distinct colours, copied one pixel up and left of a 2 × 2 target.
    auto srcBitmap = Bitmap::colour(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            srcBitmap->image().setPixel(x, y, toQRgb(rgbColour(10 * x + 1, 10 * y + 1, 5)));
    auto dstBitmap = Bitmap::colour(2, 2);
    dstBitmap->image().fill(toQRgb(0x00777777));
    Surface source(srcBitmap.get()), target(dstBitmap.get());
    // The target rectangle starts at (-1,-1), so only the part over the 2 × 2 target is written
    // and shifted by one: target (0,0) gets source (1,1), which is rgbColour(11, 11, 5).
    QVERIFY(blockCopy(target, -1, -1, 3, 3, source, 0, 0, RasterOp::SourceCopy));
    // Target (0,0) gets source (1,1); target (1,1) gets source (2,2).
    QCOMPARE(fromQRgb(dstBitmap->image().pixel(0, 0)), rgbColour(11, 11, 5));
    QCOMPARE(fromQRgb(dstBitmap->image().pixel(1, 1)), rgbColour(21, 21, 5));
    // A rectangle that reaches past the source's edge brings nothing from beyond it.
    dstBitmap->image().fill(toQRgb(0x00777777));
    // Reading from (2,2), only source (2,2) exists in the 2 × 2 rectangle; the other target pixels
    // keep 0x00777777.
    QVERIFY(blockCopy(target, 0, 0, 2, 2, source, 2, 2, RasterOp::SourceCopy));
    QCOMPARE(fromQRgb(dstBitmap->image().pixel(0, 0)), rgbColour(21, 21, 5));
    QCOMPARE(fromQRgb(dstBitmap->image().pixel(1, 1)), 0x00777777u);
}

void tst_Surface::monochromeRowsAtAnyBit_data()
{
    QTest::addColumn<int>("srcX");
    QTest::addColumn<int>("destX");
    QTest::addColumn<RasterOp>("op");
    QTest::addColumn<QString>("expected"); // the 20 target bits afterwards

    // Source bits 10110011100011110000, target bits 01010101010101010101; 11 bits copied.
    QTest::newRow("aligned copy") << 0 << 0 << RasterOp::SourceCopy << "10110011100101010101";
    QTest::newRow("aligned into the second byte") << 0 << 8 << RasterOp::SourceCopy << "01010101101100111001";
    // Source bits 3 to 13, "10011100011", land at target bits 5 to 15 between the untouched
    // "01010" and "0101", so neither side lines up with a byte.
    QTest::newRow("unaligned copy") << 3 << 5 << RasterOp::SourceCopy << "01010100111000110101";
    QTest::newRow("unaligned inverted") << 3 << 5 << RasterOp::NotSourceCopy << "01010011000111000101";
    QTest::newRow("unaligned and") << 3 << 5 << RasterOp::SourceAnd << "01010100010000010101";
    QTest::newRow("aligned or") << 8 << 8 << RasterOp::SourcePaint << "01010101110111110101";
}

void tst_Surface::monochromeRowsAtAnyBit()
{
    QFETCH(int, srcX);
    QFETCH(int, destX);
    QFETCH(RasterOp, op);
    QFETCH(QString, expected);
    auto bitsOf = [](const QString &text) {
        auto b = Bitmap::monochrome(int(text.size()), 1);
        for (int x = 0; x < text.size(); ++x)
            b->image().setPixel(x, 0, text[x] == QLatin1Char('1') ? 1 : 0);
        return b;
    };
    auto srcBitmap = bitsOf(QStringLiteral("10110011100011110000"));
    auto dstBitmap = bitsOf(QStringLiteral("01010101010101010101"));
    Surface source(srcBitmap.get()), target(dstBitmap.get());
    // Eleven bits, one row; the remaining target bits must survive the copy untouched.
    QVERIFY(blockCopy(target, destX, 0, 11, 1, source, srcX, 0, op));
    QString after;
    for (int x = 0; x < 20; ++x)
        after += dstBitmap->image().pixelIndex(x, 0) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(after, expected);
}

void tst_Surface::compatibleBitmaps()
{
    auto window = Bitmap::colour(4, 4);
    // The second argument marks the surface as the screen, which gives colour bitmaps and the
    // transparency capability.
    Surface screen(window.get(), true);
    QVERIFY(!screen.createCompatibleBitmap(2, 2)->isMonochrome());
    QCOMPARE(screen.deviceCaps(DeviceCaps::Caps1) & DeviceCaps::C1Transparent, DeviceCaps::C1Transparent);
    // A fresh memory surface holds its 1 × 1 monochrome bitmap, so what fits it is
    // monochrome too; it shares the device's capabilities.
    auto memory = Surface::createCompatible(screen);
    QVERIFY(memory->selected()->isMonochrome());
    QCOMPARE(memory->selected()->width(), 1);
    QVERIFY(memory->createCompatibleBitmap(2, 2)->isMonochrome());
    // The memory surface reports exactly the transparency capability, the same as the screen it
    // was made from.
    QCOMPARE(memory->deviceCaps(DeviceCaps::Caps1), DeviceCaps::C1Transparent);
    // A fresh memory surface starts with white background and black text, whatever the screen's
    // colours.
    QCOMPARE(memory->backgroundColour(), WhiteColour);
    QCOMPARE(memory->textColour(), BlackColour);
}

// No application object is needed: every surface here draws into images only.
QTEST_APPLESS_MAIN(tst_Surface)
#include "tst_surface.moc"
