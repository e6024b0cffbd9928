#pragma once
// A 32-bit top-down picture in memory that the painters draw on pixel by pixel (smooth rounded
// shapes, gradients, glyph masks) and with GDI (text), then copy to the window in one blit.
#include <windows.h>

#include "desktop/skin_library/skin_format.h"

namespace radar::skin {

// Which corners of a shape are rounded.
enum Corners : unsigned { kTopCorners = 1, kBottomCorners = 2, kAllCorners = 3 };

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ok() const { return pixels_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels, 0x00RRGGBB, rows top first; call GdiFlush after drawing with GDI.
    unsigned* Pixels() const { return pixels_; }

    void Fill(const RECT& rect, COLORREF colour);
    void Gradient(const RECT& rect, COLORREF top, COLORREF bottom);
    // A rounded shape filled with a vertical gradient, smoothed at its edges.
    void FillShape(const RECT& rect, int radius, unsigned corners, COLORREF top, COLORREF bottom);
    // The outline of the same shape, `width` pixels wide, inside the rect.
    void StrokeShape(const RECT& rect, int radius, unsigned corners, COLORREF colour, int width);
    // Lightens the upper half of the shape by `percent` (0..100) at its top, fading downwards.
    void Gloss(const RECT& rect, int radius, unsigned corners, int percent);
    // A coverage mask in `colour`, its top-left corner at (x, y).
    void Mask(const Picture& mask, int x, int y, COLORREF colour);
    // A straight-alpha picture tiled over the rect.
    void Tile(const Picture& picture, const RECT& rect);
    // Copies the part `source` of the canvas to (x, y) of the target.
    void CopyTo(HDC target, int x, int y, const RECT& source);

private:
    void Blend(int x, int y, COLORREF colour, float coverage);
    float Coverage(const RECT& rect, int radius, unsigned corners, float inset, int x, int y) const;

    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    unsigned* pixels_ = nullptr; // 0x00RRGGBB, rows top first
};

COLORREF Mix(COLORREF a, COLORREF b, float t);

} // namespace radar::skin
