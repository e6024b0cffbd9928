/*
 * Shared painting helpers for the skin: rounded paths, glowing text made by shrinking and
 * regrowing a rendered copy, a registry of 32-bit memory DCs, layered-window updates and picture
 * tinting. CreateRegisteredMemoryDc records each DC, its DIB section and the object it displaced
 * in a registry guarded by its own mutex. ReleaseMemoryDc restores that selection and deletes
 * both, so a DC from here must be released through it. UpdateLayered can take its source from a
 * dialog record's surface, looked up under EngineLock.
 */
#include "msgbox/skin_paint.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_font.h"
#include "gdiplus/plus_pen.h"
#include "gdiplus/plus_string_format.h"
#include "msgbox/skin_engine.h"

namespace radar {

namespace {

// One registered DC, with the DIB section selected into it and the object it displaced, kept so
// that release can restore and delete them.
struct MemoryDcEntry {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ displaced;
};

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::vector<MemoryDcEntry>& Registry() {
    static std::vector<MemoryDcEntry> entries;
    return entries;
}

// Style codes map to alignment as follows: 1 is centre, 2 is far, and anything else is near.
int Alignment(int value) {
    return value == 1 ? kPlusAlignCenter : (value == 2 ? kPlusAlignFar : kPlusAlignNear);
}

} // namespace

// Traces a rounded rectangle clockwise from the top-right corner, using the corner size from
// ClampCorner(r). The bottom-right arc is one pixel larger and moved up-left by one. Every step
// runs even after a failure, and the result is true only if all succeed.
bool AddRoundRectPath(PlusPath& path, float x, float y, float w, float h, int r) {
    const float c = static_cast<float>(ClampCorner(r));
    bool ok = path.AddArc(x + w - c, y, c, c, 270, 90);
    ok = path.AddArc(x + w - c - 1, y + h - c - 1, c + 1, c + 1, 0, 90) && ok;
    ok = path.AddArc(x, y + h - c, c, c, 90, 90) && ok;
    ok = path.AddArc(x, y, c, c, 180, 90) && ok;
    return path.CloseFigure() && ok;
}

// The path is left open at the bottom: up the left side, round the top-left corner, across the
// top, round the top-right corner and down the right side. Here r is used unclamped.
bool AddTopRoundPath(PlusPath& path, float x, float y, float w, float h, int r) {
    const float c = static_cast<float>(r);
    bool ok = path.AddLine(x, y + h, x, y + c);
    ok = path.AddArc(x, y, c, c, 180, 90) && ok;
    ok = path.AddLine(x + c, y, x + w - c, y) && ok;
    ok = path.AddArc(x + w - c, y, c, c, 270, 90) && ok;
    return path.AddLine(x + w, y + c, x + w, y + h) && ok;
}

// Strokes the path count times with widths 1 to count, each centred on the path. The overlapping
// strokes build up alpha nearest the path, and a count of 0 or less draws nothing.
void StrokeInnerGlow(PlusGraphics& graphics, const PlusPath& path, int count, COLORREF colour, int alpha) {
    for (int width = 1; width <= count; ++width) {
        PlusPen pen(ColorToArgb(colour, alpha), static_cast<float>(width));
        graphics.DrawPath(pen, path);
    }
}

// The text is filled in the halo colour, shrunk by k (4 by default) and stretched back to blur it.
// It is then outlined faintly and filled four times in the text colour. For example, a 120 by 24
// layout blurs through a 30 by 6 bitmap. Empty text, or a width or height of zero or less, draws
// nothing.
void DrawGlowText(PlusGraphics& graphics, std::string_view text, const TextLayout& layout, const TextStyle& style) {
    const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
    const int k = style.factor > 0 ? style.factor : 4;
    if (w <= 0 || h <= 0 || text.empty()) return;
    PlusBitmap canvas;
    if (!canvas.Create(w, h)) return;
    PlusGraphics g;
    g.CreateFromImage(canvas);
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    g.SetCompositingQuality(kPlusCompositingHighQuality);
    g.SetInterpolationMode(kPlusInterpolationHighQualityBicubic);
    g.SetPixelOffsetMode(kPlusPixelOffsetNone);

    PlusFontFamily family;
    family.CreateFromName(style.fontName);
    PlusStringFormat format;
    format.Create();
    format.SetAlignment(Alignment(style.alignment));
    format.SetLineAlignment(Alignment(style.lineAlignment));
    const float size = style.size > 0 ? style.size : 13;
    const PlusRect box{0, k / 2.0f, static_cast<float>(w), static_cast<float>(h)};
    {
        PlusPath path;
        path.Create();
        path.AddString(text, family, style.fontStyle, size, box, format);
        PlusPen pen(ColorToArgb(style.haloColour, 255), 1);
        PlusSolidBrush brush(ColorToArgb(style.haloColour, 255));
        g.DrawPath(pen, path);
        g.FillPath(brush, path);
    }
    // Shrink and grow again: the text becomes a soft halo.
    const int sw = std::max(1, w / k), sh = std::max(1, h / k);
    PlusBitmap small;
    if (small.Create(sw, sh)) {
        PlusGraphics sg;
        sg.CreateFromImage(small);
        sg.SetPixelOffsetMode(kPlusPixelOffsetNone);
        sg.SetInterpolationMode(kPlusInterpolationHighQualityBicubic);
        sg.DrawImageRect(canvas, 0, 0, static_cast<float>(sw), static_cast<float>(sh));
        // The canvas is cleared before the small copy is stretched back over it, so only the
        // blurred version stays. If the small bitmap cannot be made, the sharp halo stays instead.
        g.Clear(0);
        g.DrawImageRect(small, 0, 0, static_cast<float>(w), static_cast<float>(h));
    }
    {
        PlusPath path;
        path.Create();
        path.AddString(text, family, style.fontStyle, size, box, format);
        PlusPen pen(ColorToArgb(style.haloColour, 120), 2);
        g.DrawPath(pen, path);
        PlusSolidBrush brush(ColorToArgb(style.textColour, 255));
        for (int i = 0; i < 4; ++i)
            g.FillPath(brush, path); // each fill darkens the smoothed edge
    }
    g.Release();
    graphics.DrawImage(canvas, layout.x, layout.y);
}

// Draws in layers. First comes a blurred halo image made as in DrawGlowText, offset one pixel
// down-right. Then come four faint halo copies shifted one pixel each way around (1,1), and last
// the text at (1,1) in full colour. If a bitmap cannot be made, the halo image is skipped but the
// rest still draws. An empty font name falls back to a fixed default.
void DrawControlText(PlusGraphics& graphics, std::string_view text, const TextLayout& layout, const TextStyle& style) {
    const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
    const int k = style.factor > 0 ? style.factor : 4;
    if (w <= 0 || h <= 0 || text.empty()) return;
    PlusStringFormat format;
    // With ellipsis set, the text stays on one line and is cut with an ellipsis; otherwise it
    // wraps. It is never clipped.
    format.Create(kPlusFormatNoClip | (style.ellipsis ? kPlusFormatNoWrap : 0));
    if (style.ellipsis) format.SetTrimming(kPlusTrimmingEllipsisCharacter);
    format.SetAlignment(Alignment(style.alignment));
    format.SetLineAlignment(Alignment(style.lineAlignment));
    PlusFont font;
    font.CreateFromName(style.fontName.empty() ? "宋体" : style.fontName, style.size > 0 ? style.size : 12,
                        style.fontStyle, kPlusUnitWorld);
    const PlusRect whole{0, 0, static_cast<float>(w), static_cast<float>(h)};

    PlusBitmap first;
    if (first.Create(w, h)) {
        PlusGraphics g;
        g.CreateFromImage(first);
        PlusSolidBrush halo(ColorToArgb(style.haloColour, 255));
        g.DrawString(text, font, whole, &format, halo);
        g.Release();
        const int sw = std::max(1, w / k), sh = std::max(1, h / k);
        PlusBitmap small, grown;
        if (small.Create(sw, sh) && grown.Create(w, h)) {
            PlusGraphics sg;
            sg.CreateFromImage(small);
            sg.SetInterpolationMode(kPlusInterpolationHighQualityBicubic);
            sg.SetCompositingQuality(kPlusCompositingHighQuality);
            sg.SetPixelOffsetMode(kPlusPixelOffsetNone);
            sg.DrawImageRect(first, 0, 0, static_cast<float>(sw), static_cast<float>(sh));
            sg.Release();
            PlusGraphics gg;
            gg.CreateFromImage(grown);
            gg.SetCompositingQuality(3);
            gg.SetInterpolationMode(kPlusInterpolationHighQualityBicubic);
            gg.SetSmoothingMode(kPlusSmoothingAntiAlias);
            gg.DrawImageRect(small, 1, 1, static_cast<float>(w), static_cast<float>(h));
            gg.Release();
            graphics.DrawImage(grown, layout.x, layout.y);
        }
    }
    PlusSolidBrush faint(ColorToArgb(style.haloColour, 60));
    const float offsets[4][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
    for (const auto& o : offsets) {
        const PlusRect moved{layout.x + o[0], layout.y + o[1], layout.width, layout.height};
        graphics.DrawString(text, font, moved, &format, faint);
    }
    PlusSolidBrush ink(ColorToArgb(style.textColour, 255));
    const PlusRect moved{layout.x + 1, layout.y + 1, layout.width, layout.height};
    graphics.DrawString(text, font, moved, &format, ink);
}

// A DC that is already registered has its entry updated, so it never has two entries.
void RememberMemoryDc(HDC dc, HBITMAP bitmap, HGDIOBJ displaced) {
    std::lock_guard lock(RegistryLock());
    for (MemoryDcEntry& entry : Registry()) {
        if (entry.dc != dc) continue;
        entry.bitmap = bitmap;
        entry.displaced = displaced;
        return;
    }
    Registry().push_back({dc, bitmap, displaced});
}

// Reselects the displaced object, deletes whatever that swaps out (the registered bitmap unless
// something else was selected since), then deletes the DC. A null or unregistered DC gives false
// and is left alone. The GDI calls run after the lock is released.
bool ReleaseMemoryDc(HDC dc) {
    if (!dc) return false;
    MemoryDcEntry entry{};
    {
        std::lock_guard lock(RegistryLock());
        auto& entries = Registry();
        auto found = std::find_if(entries.begin(), entries.end(), [dc](const MemoryDcEntry& e) { return e.dc == dc; });
        if (found == entries.end()) return false;
        entry = *found;
        entries.erase(found);
    }
    HGDIOBJ bitmap = SelectObject(entry.dc, entry.displaced);
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(entry.dc);
    return true;
}

size_t MemoryDcCount() {
    std::lock_guard lock(RegistryLock());
    return Registry().size();
}

// Negative height makes the DIB top-down, so row 0 is the top row. A size of zero or less, or a
// failed creation, gives null and leaves nothing allocated.
HDC CreateRegisteredMemoryDc(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ displaced = SelectObject(dc, bitmap);
    RememberMemoryDc(dc, bitmap, displaced);
    return dc;
}

// Each field of the update counts only when its use flag is set. Otherwise the window's current
// screen rectangle supplies the position and size, the dialog's surface supplies the source (null
// if there is no record), and the alpha is 255. AC_SRC_ALPHA is always set, so the source needs
// premultiplied alpha.
bool UpdateLayered(HWND window, const LayeredUpdate& update) {
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC source = update.dc;
    if (!update.useDc) {
        source = nullptr;
        std::lock_guard lock(EngineLock());
        if (DialogSkinRecord* record = DialogList().At(static_cast<int>(IntProp(window, prop::kNumber))))
            source = record->surface;
    }
    POINT position{update.useX ? update.x : rect.left, update.useY ? update.y : rect.top};
    SIZE size{update.useWidth ? update.width : rect.right - rect.left,
              update.useHeight ? update.height : rect.bottom - rect.top};
    POINT sourcePoint{update.sourceX, update.sourceY};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(update.useAlpha ? update.alpha : 255), AC_SRC_ALPHA};
    return UpdateLayeredWindow(window, nullptr, &position, &size, source, &sourcePoint, 0, &blend, ULW_ALPHA) != FALSE;
}

// The bitmap passed in is tinted in place, pixel by pixel wherever a pixel can be read, and then
// returned encoded as PNG bytes.
std::string TintPicture(PlusBitmap& bitmap, COLORREF colour) {
    const int w = bitmap.Width(), h = bitmap.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            PlusArgb pixel = 0;
            if (bitmap.Pixel(x, y, pixel)) bitmap.SetPixel(x, y, TintPixel(pixel, colour));
        }
    return bitmap.SaveToBytes(kPlusFormatPng);
}

} // namespace radar
