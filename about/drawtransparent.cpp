#include "about/drawtransparent.h"

void DrawTransparent(Surface &destDC, int destX, int destY, int width, int height, Surface &srcDC, int srcX, int srcY,
                     ColourRef transparentColour)
{
    // A device that can leave a colour out of a copy does the work itself.
    if (destDC.deviceCaps(DeviceCaps::Caps1) & DeviceCaps::C1Transparent) {
        const BackgroundMode oldMode = destDC.setBackgroundMode(BackgroundMode::NewTransparent);
        const ColourRef oldColour = destDC.setBackgroundColour(transparentColour);
        blockCopy(destDC, destX, destY, width, height, srcDC, srcX, srcY, RasterOp::SourceCopy);
        destDC.setBackgroundColour(oldColour);
        destDC.setBackgroundMode(oldMode);
        return;
    }

    // Otherwise with masks.
    const ColourRef oldSourceColour = srcDC.setBackgroundColour(WhiteColour);

    std::unique_ptr<Surface> saveDC = Surface::createCompatible(destDC);
    std::unique_ptr<Surface> maskDC = Surface::createCompatible(destDC);
    std::unique_ptr<Surface> invDC = Surface::createCompatible(destDC);
    std::unique_ptr<Surface> resultDC = Surface::createCompatible(destDC);
    std::unique_ptr<Bitmap> maskBmp = Bitmap::monochrome(width, height);
    std::unique_ptr<Bitmap> invBmp = Bitmap::monochrome(width, height);
    std::unique_ptr<Bitmap> saveBmp = destDC.createCompatibleBitmap(width, height);
    std::unique_ptr<Bitmap> resultBmp = destDC.createCompatibleBitmap(width, height);
    Bitmap *oldMask = maskDC->select(maskBmp.get());
    Bitmap *oldInv = invDC->select(invBmp.get());
    Bitmap *oldSave = saveDC->select(saveBmp.get());
    Bitmap *oldResult = resultDC->select(resultBmp.get());

    // Keep the source as it is.
    blockCopy(*saveDC, 0, 0, width, height, srcDC, srcX, srcY, RasterOp::SourceCopy);

    // Mask: 1 where the source has the transparent colour, 0 elsewhere.
    srcDC.setBackgroundColour(transparentColour);
    blockCopy(*maskDC, 0, 0, width, height, srcDC, srcX, srcY, RasterOp::SourceCopy);
    srcDC.setBackgroundColour(WhiteColour);

    blockCopy(*invDC, 0, 0, width, height, *maskDC, 0, 0, RasterOp::NotSourceCopy);

    // The target where the source is transparent, black elsewhere.
    blockCopy(*resultDC, 0, 0, width, height, destDC, destX, destY, RasterOp::SourceCopy);
    blockCopy(*resultDC, 0, 0, width, height, *maskDC, 0, 0, RasterOp::SourceAnd);

    // The source, black where it is transparent (white background, black text).
    blockCopy(srcDC, srcX, srcY, width, height, *invDC, 0, 0, RasterOp::SourceAnd);

    blockCopy(*resultDC, 0, 0, width, height, srcDC, srcX, srcY, RasterOp::SourcePaint);
    blockCopy(destDC, destX, destY, width, height, *resultDC, 0, 0, RasterOp::SourceCopy);

    // Put the source back.
    blockCopy(srcDC, srcX, srcY, width, height, *saveDC, 0, 0, RasterOp::SourceCopy);

    srcDC.setBackgroundColour(oldSourceColour);
    maskDC->select(oldMask);
    invDC->select(oldInv);
    saveDC->select(oldSave);
    resultDC->select(oldResult);
    maskBmp.reset();
    invBmp.reset();
    saveBmp.reset();
    resultBmp.reset();
    saveDC.reset();
    maskDC.reset();
    invDC.reset();
    resultDC.reset();
}
