#pragma once
#include "platform/surface.h"

// Copies the rectangle of width × height pixels at (srcX, srcY) of `srcDC` to
// (destX, destY) of `destDC`, except the pixels of the colour transparentColour
// (0x00BBGGRR), where the target keeps what it had. The source surface is changed
// on the way and restored before the copy returns.
void DrawTransparent(Surface &destDC, int destX, int destY, int width, int height, Surface &srcDC, int srcX, int srcY,
                     ColourRef transparentColour);
