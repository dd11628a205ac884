#pragma once
#include <QRect>
#include <QSize>

// Window layouts are written in twips (1/1440 inch), the unit the window tables use.
// At 96 dpi one pixel is 15 twips; every place and size goes through these helpers.
namespace twips {

constexpr int perPixel = 15;

constexpr int px(int t) { return (t + (t >= 0 ? perPixel / 2 : -perPixel / 2)) / perPixel; }
constexpr QSize size(int w, int h) { return QSize(px(w), px(h)); }
constexpr QRect rect(int left, int top, int w, int h) { return QRect(px(left), px(top), px(w), px(h)); }
constexpr QRect rect(const QRect &t) { return rect(t.x(), t.y(), t.width(), t.height()); }

} // namespace twips
