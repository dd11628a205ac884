/*
 * Stands in for device contexts with bitmaps. A Bitmap holds either a 1-bit image with a fixed
 * black-and-white colour table or an RGB32 image. A Surface points at one selected bitmap and
 * keeps a background colour, a text colour and a background mode. blockCopy clips the rectangle to
 * both bitmaps, turns each source row into the target's kind of pixel using those colours, and
 * combines it with the target by the raster operation. It then calls the target's change handler.
 */
#include "platform/surface.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Index 0 is black and index 1 is white, so a set bit means white.
const QList<QRgb> monoColours{qRgb(0, 0, 0), qRgb(255, 255, 255)};

QImage blankMono(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable(monoColours);
    image.fill(0);
    return image;
}

// The most significant bit comes first. For x = 10 that is byte 1, shifted right by 5.
inline int bitAt(const uchar *line, int x) { return line[x >> 3] >> (7 - (x & 7)) & 1; }
inline void setBit(uchar *line, int x, int bit)
{
    // For x = 10 the mask is 0x80 >> 2 = 0x20.
    const uchar mask = uchar(0x80 >> (x & 7));
    if (bit)
        line[x >> 3] |= mask;
    else
        line[x >> 3] &= uchar(~mask);
}
} // namespace

std::unique_ptr<Bitmap> Bitmap::colour(int width, int height)
{
    // Negative sizes become 0.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(Qt::black);
    return std::make_unique<Bitmap>(image);
}

std::unique_ptr<Bitmap> Bitmap::monochrome(int width, int height)
{
    return std::make_unique<Bitmap>(blankMono(std::max(width, 0), std::max(height, 0)));
}

Bitmap::Bitmap(const QImage &image) { setImage(image); }

void Bitmap::setImage(const QImage &image)
{
    if (image.isNull()) {
        m_image = QImage();
    } else if (image.format() == QImage::Format_Mono && image.colorTable() == monoColours) {
        m_image = image;
    } else if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        // Another colour table: take each pixel by its colour, white or not.
        QImage mono = blankMono(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                setBit(mono.scanLine(y), x, (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF);
        m_image = mono;
    } else {
        // Every other format becomes RGB32.
        m_image = image.convertToFormat(QImage::Format_RGB32);
    }
    // Copies draw into this image in place; it must not share its pixels.
    m_image.detach();
}

Surface::Surface(Bitmap *bitmap, bool deviceTransparency) : m_bitmap(bitmap), m_deviceTransparency(deviceTransparency)
{
}

std::unique_ptr<Surface> Surface::createCompatible(const Surface &device)
{
    auto surface = std::make_unique<Surface>(nullptr, device.m_deviceTransparency);
    // The surface owns this 1×1 bitmap until select swaps it out and returns it.
    surface->m_stock = Bitmap::monochrome(1, 1);
    surface->m_bitmap = surface->m_stock.get();
    return surface;
}

std::unique_ptr<Bitmap> Surface::createCompatibleBitmap(int width, int height) const
{
    // A surface without a bitmap gets a colour bitmap.
    if (m_bitmap && m_bitmap->isMonochrome())
        return Bitmap::monochrome(width, height);
    return Bitmap::colour(width, height);
}

Bitmap *Surface::select(Bitmap *bitmap)
{
    // select takes no ownership: the caller keeps the old bitmap, to select it again later.
    Bitmap *old = m_bitmap;
    m_bitmap = bitmap;
    return old;
}

ColourRef Surface::setBackgroundColour(ColourRef colour)
{
    // Returns the previous colour. The top byte is dropped, as in the other colour setters.
    return std::exchange(m_background, colour & 0x00FFFFFF);
}

ColourRef Surface::setTextColour(ColourRef colour) { return std::exchange(m_text, colour & 0x00FFFFFF); }

BackgroundMode Surface::setBackgroundMode(BackgroundMode mode) { return std::exchange(m_mode, mode); }

int Surface::deviceCaps(int index) const
{
    // Only Caps1 reports anything, and only for surfaces created with device transparency.
    if (index == DeviceCaps::Caps1)
        return m_deviceTransparency ? DeviceCaps::C1Transparent : 0;
    return 0;
}

namespace {
// One row of a copy into a colour bitmap: `row` holds the source already as
// colours.
void combineColour(QRgb *d, const QRgb *row, int width, RasterOp op, bool leaveOut, QRgb key)
{
    switch (op) {
    case RasterOp::SourceCopy:
        if (leaveOut) {
            // A transparent copy leaves out every pixel equal to the key, so the target shows
            // through there.
            for (int i = 0; i < width; ++i)
                if (row[i] != key)
                    d[i] = row[i];
        } else {
            std::copy(row, row + width, d);
        }
        break;
    case RasterOp::NotSourceCopy:
        for (int i = 0; i < width; ++i)
            d[i] = ~row[i] | 0xFF000000u;
        break;
    case RasterOp::SourceAnd:
        for (int i = 0; i < width; ++i)
            d[i] &= row[i];
        break;
    case RasterOp::SourcePaint:
        for (int i = 0; i < width; ++i)
            d[i] |= row[i];
        break;
    }
}

// One row of a copy into a monochrome bitmap: `bits` holds the source as packed
// bits, the first pixel in the high bit of the first byte.
void combineMono(uchar *d, int destX, const uchar *bits, int width, RasterOp op)
{
    auto apply = [op](uchar target, uchar source) -> uchar {
        switch (op) {
        case RasterOp::SourceCopy: return source;
        case RasterOp::NotSourceCopy: return uchar(~source);
        case RasterOp::SourceAnd: return uchar(target & source);
        case RasterOp::SourcePaint: return uchar(target | source);
        }
        return source;
    };
    // When the target starts on a byte boundary, the source bits are combined a whole byte at a
    // time.
    if (destX % 8 == 0) {
        // Whole bytes; the last one only as far as the row goes.
        uchar *out = d + destX / 8;
        const int full = width / 8;
        for (int i = 0; i < full; ++i)
            out[i] = apply(out[i], bits[i]);
        if (const int rest = width % 8) {
            // For rest = 3 the mask is 0xFF00 >> 3, which truncates to 0xE0: only the top three
            // bits are written.
            const uchar mask = uchar(0xFF00 >> rest);
            out[full] = uchar((out[full] & ~mask) | (apply(out[full], bits[full]) & mask));
        }
        return;
    }
    for (int i = 0; i < width; ++i) {
        // Bit by bit otherwise. Only the low bit of apply's result counts, so NotSourceCopy of 0
        // gives 0xFF and then 1.
        const int s = bitAt(bits, i);
        const int t = bitAt(d, destX + i);
        setBit(d, destX + i, apply(uchar(t), uchar(s)) & 1);
    }
}
} // namespace

bool blockCopy(Surface &target, int destX, int destY, int width, int height, const Surface &source, int srcX,
               int srcY, RasterOp op)
{
    // False only when a surface has no bitmap selected.
    if (!target.m_bitmap || !source.m_bitmap)
        return false;
    QImage &dst = target.m_bitmap->image();
    const QImage &src = source.m_bitmap->image();

    // Only what lies inside both bitmaps arrives.
    if (destX < 0) { srcX -= destX; width += destX; destX = 0; }
    if (destY < 0) { srcY -= destY; height += destY; destY = 0; }
    // A negative start on either side moves both starts and shortens the copy. destX = −3, srcX =
    // 0, width = 10 becomes destX = 0, srcX = 3, width = 7.
    if (srcX < 0) { destX -= srcX; width += srcX; srcX = 0; }
    if (srcY < 0) { destY -= srcY; height += srcY; srcY = 0; }
    width = std::min({width, dst.width() - destX, src.width() - srcX});
    height = std::min({height, dst.height() - destY, src.height() - srcY});
    // A copy with nothing inside both bitmaps still counts as done.
    if (width <= 0 || height <= 0)
        return true;

    const bool srcMono = source.m_bitmap->isMonochrome();
    const bool dstMono = target.m_bitmap->isMonochrome();
    const QRgb srcKey = toQRgb(source.m_background);
    const QRgb dstBack = toQRgb(target.m_background);
    const QRgb dstText = toQRgb(target.m_text);
    // Leaving pixels out applies only to colour targets, to SourceCopy and to the transparent
    // background mode.
    const bool leaveOut = !dstMono && op == RasterOp::SourceCopy && target.m_mode == BackgroundMode::NewTransparent;

    // Each row of the source is first turned into the target's kind of pixel.
    std::vector<QRgb> colours(dstMono ? 0 : static_cast<size_t>(width));
    // Only the buffer for the target's pixel kind gets a size; the other stays empty.
    std::vector<uchar> bits(dstMono ? static_cast<size_t>(width + 7) / 8 : 0);
    for (int r = 0; r < height; ++r) {
        const uchar *line = src.constScanLine(srcY + r);
        if (dstMono) {
            if (srcMono && srcX % 8 == 0) {
                // An aligned source copies whole bytes. Bits past the width in the last byte are
                // masked off in combineMono's aligned path and ignored in its bit-by-bit path.
                std::copy(line + srcX / 8, line + srcX / 8 + bits.size(), bits.begin());
            } else if (srcMono) {
                std::fill(bits.begin(), bits.end(), 0);
                for (int i = 0; i < width; ++i)
                    if (bitAt(line, srcX + i))
                        bits[size_t(i >> 3)] |= uchar(0x80 >> (i & 7));
            } else {
                // Colour to monochrome: the source's background colour is white.
                const QRgb *s = reinterpret_cast<const QRgb *>(line) + srcX;
                std::fill(bits.begin(), bits.end(), 0);
                for (int i = 0; i < width; ++i)
                    if ((s[i] | 0xFF000000u) == srcKey)
                        bits[size_t(i >> 3)] |= uchar(0x80 >> (i & 7));
            }
            combineMono(dst.scanLine(destY + r), destX, bits.data(), width, op);
            continue;
        }
        const QRgb *row;
        if (srcMono) {
            // Monochrome to colour: white is the target's background, black its text colour.
            for (int i = 0; i < width; ++i)
                colours[size_t(i)] = bitAt(line, srcX + i) ? dstBack : dstText;
            row = colours.data();
        } else {
            row = reinterpret_cast<const QRgb *>(line) + srcX;
        }
        // The key for leaving pixels out is the target's background, so white from a monochrome
        // source is left out in transparent mode.
        combineColour(reinterpret_cast<QRgb *>(dst.scanLine(destY + r)) + destX, row, width, op, leaveOut, dstBack);
    }
    // The handler runs only when something was actually copied.
    if (target.m_changed)
        target.m_changed();
    return true;
}
