#pragma once
#include <QImage>
#include <QtGlobal>

#include <functional>
#include <memory>

// A small drawing layer for block copies between off-screen images: drawing
// surfaces (each with a selected bitmap, a background and a text colour, a
// background mode), colour and monochrome bitmaps, and copies with raster
// operations. The credits window builds its transparent copy from these,
// so the rules below are the ones that copy relies on:
//
// - Colour to monochrome: a pixel equal to the source surface's background colour
//   becomes 1 (white), every other pixel 0 (black).
// - Monochrome to colour: 1 becomes the target surface's background colour, 0 its
//   text colour.
// - A target in the NewTransparent background mode keeps its pixels wherever a
//   plain copy would bring the target's background colour.
// - A copy lands only where the rectangle lies inside both bitmaps.

// A colour as 0x00BBGGRR: red in the low byte.
using ColourRef = quint32;

constexpr ColourRef rgbColour(int red, int green, int blue)
{
    return ColourRef(red & 0xFF) | ColourRef(green & 0xFF) << 8 | ColourRef(blue & 0xFF) << 16;
}
constexpr ColourRef WhiteColour = 0x00FFFFFF;
constexpr ColourRef BlackColour = 0x00000000;

// The colour as the images hold it (0xAARRGGBB, opaque), and back.
constexpr QRgb toQRgb(ColourRef c)
{
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}
constexpr ColourRef fromQRgb(QRgb c) { return (c >> 16 & 0xFFu) | (c & 0xFF00u) | (c & 0xFFu) << 16; }

// The raster operations a copy knows, with their customary codes.
enum class RasterOp : quint32 {
    SourceCopy = 0x00CC0020,    // target := source
    NotSourceCopy = 0x00330008, // target := NOT source
    SourceAnd = 0x008800C6,     // target := target AND source
    SourcePaint = 0x00EE0086,   // target := target OR source
};

enum class BackgroundMode { Transparent = 1, Opaque = 2, NewTransparent = 3 };

// What deviceCaps() can be asked.
namespace DeviceCaps {
constexpr int Caps1 = 94;         // index: the extra capabilities word
constexpr int C1Transparent = 1;  // bit in Caps1: copies can leave a colour out
} // namespace DeviceCaps

// A bitmap: colour (24 bits a pixel) or monochrome (one bit a pixel, 1 white and
// 0 black).
class Bitmap {
public:
    static std::unique_ptr<Bitmap> colour(int width, int height);
    static std::unique_ptr<Bitmap> monochrome(int width, int height);
    // Holds a copy of an image; a monochrome image stays monochrome, anything else
    // becomes colour.
    explicit Bitmap(const QImage &image = QImage());

    bool isMonochrome() const { return m_image.format() == QImage::Format_Mono; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    // Replaces the picture, keeping the bitmap's kind.
    void setImage(const QImage &image);

private:
    QImage m_image;
};

// A drawing surface. It draws into whatever bitmap is selected into it.
class Surface {
public:
    // A surface of a colour device that draws into `bitmap` (a window's off-screen
    // image). With deviceTransparency the device reports C1Transparent.
    explicit Surface(Bitmap *bitmap, bool deviceTransparency = false);
    Surface(const Surface &) = delete;
    Surface &operator=(const Surface &) = delete;

    // A memory surface for the same device. Like every new memory surface it holds
    // a 1 × 1 monochrome bitmap of its own until another one is selected.
    static std::unique_ptr<Surface> createCompatible(const Surface &device);
    // A bitmap that fits this surface: of the kind of the bitmap selected now (so a
    // new memory surface gives monochrome ones, a window's surface colour ones).
    std::unique_ptr<Bitmap> createCompatibleBitmap(int width, int height) const;

    // Selects a bitmap and returns the one it replaces.
    Bitmap *select(Bitmap *bitmap);
    Bitmap *selected() const { return m_bitmap; }

    ColourRef backgroundColour() const { return m_background; }
    ColourRef setBackgroundColour(ColourRef colour); // returns the old one
    ColourRef textColour() const { return m_text; }
    ColourRef setTextColour(ColourRef colour); // returns the old one
    BackgroundMode backgroundMode() const { return m_mode; }
    BackgroundMode setBackgroundMode(BackgroundMode mode); // returns the old one

    int deviceCaps(int index) const;
    bool deviceTransparency() const { return m_deviceTransparency; }

    // Called after each copy into this surface (a window repaints from its image).
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    friend bool blockCopy(Surface &, int, int, int, int, const Surface &, int, int, RasterOp);

    Bitmap *m_bitmap;
    std::unique_ptr<Bitmap> m_stock; // a memory surface's own first bitmap
    ColourRef m_background = WhiteColour;
    ColourRef m_text = BlackColour;
    BackgroundMode m_mode = BackgroundMode::Opaque;
    bool m_deviceTransparency;
    std::function<void()> m_changed;
};

// Copies width × height pixels from (srcX, srcY) of `source` to (destX, destY) of
// `target` with a raster operation. False when a surface has no bitmap.
bool blockCopy(Surface &target, int destX, int destY, int width, int height, const Surface &source, int srcX,
               int srcY, RasterOp op);
