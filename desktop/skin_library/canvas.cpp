/*
 * Draws on a 32-bit top-down DIB section, selected into its own memory DC so GDI text and direct
 * pixel writes can both reach the same pixels. Each drawing method flushes GDI first, clips its
 * loops to the canvas, and passes every pixel through Blend, which mixes a colour in by a coverage
 * from 0 to 1. Coverage gives the smooth rounded-rect edges that FillShape, StrokeShape and Gloss
 * share. CopyTo then moves the finished pixels to a target DC in one BitBlt.
 */
#include "desktop/skin_library/canvas.h"

namespace radar::skin {
namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}
float Max(float a, float b) {
    return a > b ? a : b;
}
float Min(float a, float b) {
    return a < b ? a : b;
}
float Abs(float a) {
    return a < 0 ? -a : a;
}

// A 32-bit BI_RGB DIB holds blue in its low byte, so a pixel read as unsigned is 0x00RRGGBB while
// a COLORREF is 0x00BBGGRR; these two swap the red and blue bytes.
unsigned ToPixel(COLORREF c) {
    return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
}
COLORREF FromPixel(unsigned p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace

// Each channel moves from a toward b by t, rounded to nearest: red 0 to 255 at t = 0.5 gives 0 +
// 127.5 + 0.5, so 128. A t outside 0..1 is clamped first.
COLORREF Mix(COLORREF a, COLORREF b, float t) {
    t = Clamp01(t);
    auto channel = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5f); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

// A size of zero or less becomes 1. The negative biHeight makes rows run top first. pixels_ is set
// only when the bitmap, the DC and the bits all exist, so Ok() is false after any failure and
// every drawing method then does nothing.
Canvas::Canvas(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    if (bitmap_ && dc_ && bits) {
        oldBitmap_ = SelectObject(dc_, bitmap_);
        pixels_ = static_cast<unsigned*>(bits);
    }
}

// The original bitmap is put back before the DC is deleted, so the DIB is no longer selected into
// a DC when it is deleted.
Canvas::~Canvas() {
    if (dc_) {
        if (oldBitmap_) SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
}

// Blend does not check Ok(); each caller has already done so. Full coverage overwrites the pixel,
// partial coverage mixes the existing pixel toward the colour, and points off the canvas are
// dropped.
void Canvas::Blend(int x, int y, COLORREF colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    unsigned& pixel = pixels_[y * width_ + x];
    pixel = coverage >= 1 ? ToPixel(colour) : ToPixel(Mix(FromPixel(pixel), colour, coverage));
}

void Canvas::Fill(const RECT& rect, COLORREF colour) {
    if (!Ok()) return;
    // Pending GDI drawing, such as text, must reach the bits before they are written directly.
    GdiFlush();
    const unsigned value = ToPixel(colour);
    for (int y = rect.top < 0 ? 0 : rect.top; y < rect.bottom && y < height_; ++y)
        for (int x = rect.left < 0 ? 0 : rect.left; x < rect.right && x < width_; ++x)
            pixels_[y * width_ + x] = value;
}

void Canvas::Gradient(const RECT& rect, COLORREF top, COLORREF bottom) {
    FillShape(rect, 0, 0, top, bottom);
}

// How much of the pixel (x, y) lies inside the rounded rect shrunk by `inset` on every side.
float Canvas::Coverage(const RECT& rect, int radius, unsigned corners, float inset, int x, int y) const {
    const float px = x + 0.5f, py = y + 0.5f;
    const float left = rect.left + inset, right = rect.right - inset;
    const float top = rect.top + inset, bottom = rect.bottom - inset;
    if (right <= left || bottom <= top) return 0;
    float r = radius - inset;
    if (r < 0) r = 0;
    const bool upper = py < (top + bottom) / 2;
    // Only the half of the shape whose corners are chosen keeps its radius; the other half gets
    // square corners.
    if (!(corners & (upper ? kTopCorners : kBottomCorners))) r = 0;
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float qx = Abs(px - cx) - ((right - left) / 2 - r);
    const float qy = Abs(py - cy) - ((bottom - top) / 2 - r);
    const float ox = Max(qx, 0), oy = Max(qy, 0);
    const float distance = __builtin_sqrtf(ox * ox + oy * oy) + Min(Max(qx, qy), 0) - r;
    return Clamp01(0.5f - distance);
}

void Canvas::FillShape(const RECT& rect, int radius, unsigned corners, COLORREF top, COLORREF bottom) {
    if (!Ok()) return;
    GdiFlush();
    const int height = rect.bottom - rect.top;
    for (int y = rect.top < 0 ? 0 : rect.top; y < rect.bottom && y < height_; ++y) {
        // The gradient runs from the first row to the last. With a height of 20, row 19 gets t =
        // 1, the bottom colour. A shape one row high uses the top colour only.
        const COLORREF colour = height > 1 ? Mix(top, bottom, static_cast<float>(y - rect.top) / (height - 1)) : top;
        for (int x = rect.left < 0 ? 0 : rect.left; x < rect.right && x < width_; ++x)
            Blend(x, y, colour, Coverage(rect, radius, corners, 0, x, y));
    }
}

void Canvas::StrokeShape(const RECT& rect, int radius, unsigned corners, COLORREF colour, int width) {
    if (!Ok()) return;
    GdiFlush();
    for (int y = rect.top < 0 ? 0 : rect.top; y < rect.bottom && y < height_; ++y)
        for (int x = rect.left < 0 ? 0 : rect.left; x < rect.right && x < width_; ++x) {
            const float outer = Coverage(rect, radius, corners, 0, x, y);
            if (outer <= 0) continue;
            // The outline is the outer coverage minus the coverage of the same shape shrunk by the
            // width, so the edges of the band stay smooth on both sides.
            const float inner = Coverage(rect, radius, corners, static_cast<float>(width), x, y);
            Blend(x, y, colour, outer - inner);
        }
}

void Canvas::Gloss(const RECT& rect, int radius, unsigned corners, int percent) {
    if (!Ok() || percent <= 0) return;
    GdiFlush();
    const int half = (rect.bottom - rect.top) / 2;
    for (int y = rect.top < 0 ? 0 : rect.top; y < rect.top + half && y < height_; ++y) {
        // Strength fades from 0.55 to 0.20 of the percent across the upper half. At percent 40 it
        // is 0.22 on the first row and nears 0.08 at the middle.
        const float strength = percent / 100.0f * (0.55f - 0.35f * (y - rect.top) / (half > 0 ? half : 1));
        for (int x = rect.left < 0 ? 0 : rect.left; x < rect.right && x < width_; ++x)
            Blend(x, y, RGB(255, 255, 255), strength * Coverage(rect, radius, corners, 0, x, y));
    }
}

void Canvas::Mask(const Picture& mask, int x, int y, COLORREF colour) {
    if (!Ok() || mask.format != PictureFormat::Mask) return;
    GdiFlush();
    for (int row = 0; row < mask.height; ++row)
        for (int column = 0; column < mask.width; ++column)
            Blend(x + column, y + row, colour, mask.pixels[row * mask.width + column] / 255.0f);
}

void Canvas::Tile(const Picture& picture, const RECT& rect) {
    if (!Ok() || picture.format != PictureFormat::Bgra) return;
    GdiFlush();
    for (int y = rect.top < 0 ? 0 : rect.top; y < rect.bottom && y < height_; ++y)
        for (int x = rect.left < 0 ? 0 : rect.left; x < rect.right && x < width_; ++x) {
            // The picture repeats from the rect's top-left corner through the modulo. Its bytes
            // are B, G, R, A with straight alpha, and fully transparent pixels are skipped.
            const uint8_t* p = picture.pixels +
                               4 * ((y - rect.top) % picture.height * picture.width + (x - rect.left) % picture.width);
            if (p[3]) Blend(x, y, RGB(p[2], p[1], p[0]), p[3] / 255.0f);
        }
}

void Canvas::CopyTo(HDC target, int x, int y, const RECT& source) {
    if (!Ok()) return;
    GdiFlush();
    BitBlt(target, x, y, source.right - source.left, source.bottom - source.top, dc_, source.left, source.top, SRCCOPY);
}

} // namespace radar::skin
