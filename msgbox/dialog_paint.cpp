/*
 * Paints the skinned dialog into an off-screen surface and copies it to the window. PaintDialog
 * rebuilds the surface bitmap at the window's current size on each call. It layers the base, the
 * gradient bands, the frame, the caption and the title buttons onto that surface, and keeps a copy
 * in the record's base memory DC. It then blits the surface through ChildClippedWindowDc so
 * visible child controls are not painted over. DrawTitleButton either draws into the graphics of a
 * paint in progress or, outside a paint, redraws one button on the stored surface and blits only
 * that button's rectangle.
 */
#include "msgbox/dialog_skin.h"

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_image.h"
#include "gdiplus/plus_path.h"
#include "gdiplus/plus_pen.h"
#include "msgbox/family_paint.h"
#include "msgbox/skin_paint.h"

namespace radar {

namespace {

// The first layers of the dialog's base: theme colour, background picture, theme colour at
// alpha 150, white at alpha 100.
void PaintBase(PlusGraphics& g, float w, float h) {
    const SkinSettings& skin = Skin();
    // An opaque start: the two alpha fills below blend over this colour and the picture, tinting
    // and lightening them.
    g.Clear(ColorToArgb(skin.themeColour, 255));
    if (!skin.backgroundPicture.empty()) {
        PlusBitmap picture;
        // A picture that fails to load is skipped, leaving the plain theme colour under the fills.
        if (picture.LoadFromBytes(skin.backgroundPicture)) g.DrawImage(picture, 0, 0);
    }
    PlusSolidBrush theme(ColorToArgb(skin.themeColour, 150));
    g.FillRectangle(theme, 0, 0, w, h);
    PlusSolidBrush white(ColorToArgb(0xFFFFFF, 100));
    g.FillRectangle(white, 0, 0, w, h);
}

} // namespace

HDC ChildClippedWindowDc(HWND window) {
    HDC dc = GetWindowDC(window);
    if (!dc) return nullptr;
    RECT windowRect{};
    GetWindowRect(window, &windowRect);
    // Walks the direct children in z-order; their rectangles are in screen coordinates, so each is
    // shifted by the window's top-left corner to match the window DC, whose origin is that corner.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        {
            // The engine lock is held only for the list lookup, not for the clipping calls.
            std::lock_guard lock(EngineLock());
            if (DialogList().Find(child)) continue; // a skinned dialog inside excludes nothing
        }
        RECT r{};
        GetWindowRect(child, &r);
        ExcludeClipRect(dc, r.left - windowRect.left, r.top - windowRect.top, r.right - windowRect.left,
                        r.bottom - windowRect.top);
    }
    return dc;
}

void PaintDialog(HWND window, DialogSkinRecord& record) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // The old surface is undone in order: the object displaced at creation is selected back before
    // the DC is deleted, and only then is the surface bitmap deleted, since GDI does not delete a
    // bitmap still selected into a DC.
    if (record.surface) {
        SelectObject(record.surface, GetPropW(window, prop::kSurfaceDisplaced));
        DeleteDC(record.surface);
        record.surface = nullptr;
        if (HANDLE old = RemovePropW(window, prop::kSurfaceBitmap)) DeleteObject(old);
        RemovePropW(window, prop::kSurfaceDisplaced);
    }
    if (record.base) {
        ReleaseMemoryDc(record.base);
        record.base = nullptr;
    }
    HBITMAP bitmap = nullptr;
    {
        PlusBitmap blank;
        // Only the converted HBITMAP outlives this block; the window property set below holds it
        // until the next paint's teardown.
        if (blank.Create(w, h)) bitmap = blank.ToHbitmap(0);
    }
    if (!bitmap) return;
    HDC surface = CreateCompatibleDC(nullptr);
    if (!surface) {
        DeleteObject(bitmap);
        return;
    }
    // The displaced object and the bitmap are both kept as window properties so the next call can
    // undo this selection.
    HGDIOBJ displaced = SelectObject(surface, bitmap);
    record.surface = surface;
    SetPropW(window, prop::kSurfaceDisplaced, displaced);
    SetPropW(window, prop::kSurfaceBitmap, bitmap);

    {
        PlusGraphics g;
        g.CreateFromHdc(surface);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        PaintBase(g, fw, fh);
        // The lower band takes 32% of the height: for h = 200, band = 64, the upper gradient
        // covers y 25 to 136, the lower one y 136 to 200, and the two separator lines lie at y 136
        // and 135.
        const int band = static_cast<int>(h * 0.32);
        {
            PlusLinearBrush upper({0, 25}, {0, static_cast<float>(h - band + 5)}, ColorToArgb(0xFFFFFF, 120),
                                  ColorToArgb(0xFFFFFF, 200));
            upper.SetWrapMode(kPlusWrapTile);
            g.FillRectangle(upper, 0, 25, fw, static_cast<float>(h - band - 25));
            PlusLinearBrush lower({0, static_cast<float>(h - band)}, {0, fh}, ColorToArgb(0xFFFFFF, 160),
                                  ColorToArgb(0xFFFFFF, 80));
            g.FillRectangle(lower, 0, static_cast<float>(h - band), fw, static_cast<float>(band));
        }
        {
            PlusPen dark(ColorToArgb(0, 30), 1);
            g.DrawLine(dark, 5, static_cast<float>(h - band), fw - 5, static_cast<float>(h - band));
            PlusPen light(ColorToArgb(0xFFFFFF, 30), 1);
            g.DrawLine(light, 5, static_cast<float>(h - band - 1), fw - 5, static_cast<float>(h - band - 1));
        }
        {
            PlusPath path;
            path.Create();
            // Two outlines: a dark one on the outermost pixels with radius 5, and a light one
            // inset by one pixel with radius 3.
            AddRoundRectPath(path, 0, 0, fw - 1, fh - 1, 5);
            PlusPen outer(ColorToArgb(0, 120), 1);
            g.DrawPath(outer, path);
            path.Reset();
            AddRoundRectPath(path, 1, 1, fw - 3, fh - 3, 3);
            PlusPen inner(ColorToArgb(0xFFFFFF, 180), 1);
            g.DrawPath(inner, path);
        }
        TextStyle caption;
        caption.textColour = 0x000000;
        caption.haloColour = 0xFFFFFF;
        caption.factor = 4;
        caption.fontName = "黑体";
        caption.size = 12;
        caption.fontStyle = 0;
        caption.alignment = 0;
        caption.lineAlignment = 1;
        DrawGlowText(g, WindowTextGbk(window), {8, -3, fw, 30}, caption);
        // With inPaint true each button draws into g rather than its own graphics, and nothing is
        // blitted per button.
        for (size_t i = 0; i < record.titleButtons.size(); ++i)
            DrawTitleButton(record, i, &g, true, false);
    }
    // The base copy of the finished surface was released above, so each paint gets one sized to
    // the window.
    record.base = CreateRegisteredMemoryDc(w, h);
    if (record.base) BitBlt(record.base, 0, 0, w, h, surface, 0, 0, SRCCOPY);
    // The surface reaches the window DC with visible children excluded, so controls on the dialog
    // are not overdrawn.
    HDC target = ChildClippedWindowDc(window);
    BitBlt(target, 0, 0, w, h, surface, 0, 0, SRCCOPY);
    ReleaseDC(window, target);
}

void DrawTitleButton(DialogSkinRecord& record, size_t index, PlusGraphics* graphics, bool inPaint, bool hot) {
    // Nothing can be drawn before the first paint has made the surface, and an index past the list
    // is ignored.
    if (index >= record.titleButtons.size() || !record.surface) return;
    const TitleButton& button = record.titleButtons[index];
    const float x = button.x, y = button.y, bw = button.w, bh = button.h;
    PlusGraphics own;
    PlusGraphics* g = graphics;
    // Outside a paint the button is redrawn on the stored surface with its own graphics, clipped
    // to the button's area from two pixels below its top.
    if (!inPaint) {
        own.CreateFromHdc(record.surface);
        own.SetClipRect(x, y + 2, bw - 2, bh);
        g = &own;
        if (hot) {
            PlusPath path;
            path.Create();
            AddRoundRectPath(path, x + 6, y + 2, bw - 12, bh - 4, 5);
            PlusLinearBrush glow({x + 3, y + 2}, {x + 3, y + bh - 2}, ColorToArgb(0xFFFFFF, 10), 0xC8FF0000);
            g->FillPath(glow, path);
            PlusPen dark(ColorToArgb(0, 100), 1);
            g->DrawPath(dark, path);
            PlusPath inner;
            inner.Create();
            AddRoundRectPath(inner, x + 7, y + 3, bw - 14, bh - 6, 3);
            PlusPen light(ColorToArgb(0xFFFFFF, 130), 1);
            g->DrawPath(light, inner);
        } else {
            // Resting look: the base layers are laid again with the clip above in place, covering
            // the hot glow.
            RECT rect{};
            GetWindowRect(record.window, &rect);
            PaintBase(*g, static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top));
        }
    }
    // With inPaint true and a null graphics there is nothing to draw into.
    if (!g) return;
    PlusBitmap picture;
    if (picture.LoadFromBytes(button.picture))
        g->DrawImageRect(picture, x, y + 3, static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
    if (!inPaint) {
        // The graphics is released first so its drawing has reached the surface before the
        // button's rectangle is copied to the window.
        own.Release();
        HDC target = ChildClippedWindowDc(record.window);
        BitBlt(target, static_cast<int>(x), static_cast<int>(y), static_cast<int>(bw), static_cast<int>(bh),
               record.surface, static_cast<int>(x), static_cast<int>(y), SRCCOPY);
        ReleaseDC(record.window, target);
    }
}

} // namespace radar
