/*
 * Holds the drawing steps the control families share. The shape helpers build a rounded-rectangle
 * path and fill or stroke it, making their GDI+ objects afresh on each call. DrawSystemLayer has a
 * control's previous procedure paint into a memory DC filled with the key colour. While that runs,
 * a thread-local marks the control being keyed, so KeyedPaintBrush can answer its WM_CTLCOLOR*
 * requests with the key brush. The layer is then merged pixel by pixel, or by a transparent blit.
 * A map guarded by a mutex records each control's paint count and last state.
 */
#include "msgbox/family_paint.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_font.h"
#include "gdiplus/plus_path.h"
#include "gdiplus/plus_pen.h"
#include "gdiplus/plus_string_format.h"
#include "msgbox/control_families.h"
#include "msgbox/skin_paint.h"
#include "win/code_page.h"

namespace radar {

namespace {
// The control whose system drawing is being made into a keyed layer on this thread.
thread_local HWND t_keyedControl = nullptr;

// 1 gives centre, 2 gives far, and any other value, 0 or out of range, gives near.
int Alignment(int value) {
    return value == 1 ? kPlusAlignCenter : (value == 2 ? kPlusAlignFar : kPlusAlignNear);
}
} // namespace

void FillRound(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb colour) {
    PlusPath path;
    path.Create();
    AddRoundRectPath(path, x, y, w, h, r);
    PlusSolidBrush brush(colour);
    g.FillPath(brush, path);
}

void FillRoundGradient(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb top, PlusArgb bottom) {
    PlusPath path;
    path.Create();
    AddRoundRectPath(path, x, y, w, h, r);
    // The gradient ends lie one pixel outside the shape. This keeps the first and last rows inside
    // the gradient rather than on a wrapped repeat of it.
    PlusLinearBrush brush({x, y - 1}, {x, y + h + 1}, top, bottom);
    g.FillPath(brush, path);
}

void FillHorizontalGradient(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb left, PlusArgb right) {
    PlusPath path;
    path.Create();
    AddRoundRectPath(path, x, y, w, h, r);
    // The same one-pixel margin as above, here on the left and right columns.
    PlusLinearBrush brush({x - 1, y}, {x + w + 1, y}, left, right);
    g.FillPath(brush, path);
}

void StrokeRound(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb colour, float width) {
    PlusPath path;
    path.Create();
    AddRoundRectPath(path, x, y, w, h, r);
    PlusPen pen(colour, width);
    g.DrawPath(pen, path);
}

void FillRectGradient(PlusGraphics& g, float x, float y, float w, float h, PlusArgb top, PlusArgb bottom) {
    PlusLinearBrush brush({x, y - 1}, {x, y + h + 1}, top, bottom);
    g.FillRectangle(brush, x, y, w, h);
}

void FillGlow(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb centre, float focus) {
    PlusPath path;
    path.Create();
    AddRoundRectPath(path, x, y, w, h, r);
    PlusPathBrush brush;
    // When no brush can be made from the path, nothing is drawn.
    if (!brush.CreateFromPath(path)) return;
    brush.SetCentreColour(centre);
    // Every surround point gets the centre's RGB with alpha zero, so the glow fades to
    // transparent. At least one entry is given even when the brush reports no points.
    std::vector<PlusArgb> surround(static_cast<size_t>(std::max(1, brush.PointCount())), centre & 0x00FFFFFF);
    brush.SetSurroundColours(surround);
    brush.SetFocusScales(focus, focus);
    g.FillPath(brush, path);
}

void FillEllipseGlow(PlusGraphics& g, float x, float y, float w, float h, PlusArgb centre, float focus) {
    PlusPath path;
    path.Create();
    path.AddEllipse(x, y, w, h);
    PlusPathBrush brush;
    if (!brush.CreateFromPath(path)) return;
    brush.SetCentreColour(centre);
    std::vector<PlusArgb> surround(static_cast<size_t>(std::max(1, brush.PointCount())), centre & 0x00FFFFFF);
    brush.SetSurroundColours(surround);
    brush.SetFocusScales(focus, focus);
    g.FillPath(brush, path);
}

void DrawPicture(PlusGraphics& g, std::string_view pngBytes, float x, float y) {
    PlusBitmap picture;
    // Bytes that do not load as a picture draw nothing.
    if (!picture.LoadFromBytes(pngBytes)) return;
    g.DrawImageRect(picture, x, y, static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
}

void DrawPlainText(PlusGraphics& g, std::string_view text, const PlusRect& box, const std::string& fontName, float size,
                   int style, PlusArgb colour, int alignment, int lineAlignment) {
    if (text.empty()) return;
    PlusFont font;
    // An empty font name, or one that cannot be created, falls back to the named default face. A
    // size of zero or less becomes 12 pixels.
    if (!font.CreateFromName(fontName.empty() ? "宋体" : fontName, size > 0 ? size : 12, style, kPlusUnitPixel))
        font.CreateFromName("宋体", size > 0 ? size : 12, style, kPlusUnitPixel);
    PlusStringFormat format;
    // Text wider than the box stays on one line and is not wrapped.
    format.Create(kPlusFormatNoWrap);
    format.SetAlignment(Alignment(alignment));
    format.SetLineAlignment(Alignment(lineAlignment));
    // Hotkey prefixes are shown as underlined mnemonics, as the system draws them.
    format.SetHotkeyPrefix(kPlusHotkeyPrefixShow);
    PlusSolidBrush ink(colour);
    g.DrawString(text, font, box, &format, ink);
}

std::string WindowTextGbk(HWND window) {
    int length = GetWindowTextLengthW(window);
    // The buffer leaves room for the terminator. The string is then cut to the count actually
    // copied, or to empty when nothing is copied or the call fails.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int n = GetWindowTextW(window, text.data(), length + 1);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return ToGbk(text);
}

namespace {
// The pixels of a memory DC holding a top-down 32-bit DIB section, or null.
uint32_t* DibPixels(HDC dc, int width, int height) {
    DIBSECTION dib{};
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    // Only a DIB section fills the whole DIBSECTION. Any other bitmap makes GetObjectW return
    // less, which gives null here.
    if (!bitmap || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib)) return nullptr;
    // Raw pixels are used only when depth and size match the caller's, so the layer and target
    // index the same pixel count.
    if (dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmWidth != width || dib.dsBm.bmHeight != height) return nullptr;
    return static_cast<uint32_t*>(dib.dsBm.bmBits);
}
} // namespace

void LayKeyedPixels(uint32_t* target, const uint32_t* layer, size_t count) {
    for (size_t i = 0; i < count; ++i)
        target[i] = KeyedPixelOver(layer[i], target[i]);
}

void DrawSystemLayer(HWND control, HDC target, int width, int height) {
    // The layer starts filled with the key colour, so everything the system leaves unpainted drops
    // out.
    HDC layer = CreateRegisteredMemoryDc(width, height);
    if (!layer) return;
    HBRUSH key = CreateSolidBrush(kColourKey);
    RECT all{0, 0, width, height};
    FillRect(layer, &all, key);
    DeleteObject(key);
    // The previously marked control is saved and restored around the call. After a nested
    // DrawSystemLayer, the outer control is therefore marked again.
    HWND outer = t_keyedControl;
    t_keyedControl = control;
    // The DC is passed in wParam, which the standard controls draw into for WM_PAINT instead of
    // calling BeginPaint.
    CallPrevious(control, WM_PAINT, reinterpret_cast<WPARAM>(layer), 0);
    t_keyedControl = outer;
    // GDI may batch its drawing. Flushing here makes sure the layer's bits are complete before
    // they are read directly.
    GdiFlush();
    uint32_t* to = DibPixels(target, width, height);
    const uint32_t* from = DibPixels(layer, width, height);
    // With both DIBs at hand, each pixel is blended by KeyedPixelOver. Otherwise GdiTransparentBlt
    // drops only exact key pixels, which leaves edges smoothed against the key.
    if (to && from)
        LayKeyedPixels(to, from, static_cast<size_t>(width) * static_cast<size_t>(height));
    else
        GdiTransparentBlt(target, 0, 0, width, height, layer, 0, 0, width, height, kColourKey);
    ReleaseMemoryDc(layer);
}

HBRUSH KeyedPaintBrush(HWND control, HDC dc) {
    HWND keyed = t_keyedControl;
    // Only the marked control or a descendant of it gets the key brush. Any other caller, and any
    // call outside DrawSystemLayer, gets null.
    if (!keyed || (control != keyed && !IsChild(keyed, control))) return nullptr;
    auto brush = static_cast<HBRUSH>(GetPropW(keyed, prop::kDrawObject));
    // The brush is made on first need and kept in the marked control's draw-object property for
    // reuse.
    if (!brush) {
        brush = CreateSolidBrush(kColourKey);
        SetPropW(keyed, prop::kDrawObject, brush);
    }
    // Text drawn with an opaque background fills behind itself with the key, so that background
    // drops out as well.
    SetBkColor(dc, kColourKey);
    SetTextColor(dc, ControlTextColour(keyed));
    return brush;
}

void ExcludeChildren(HWND control, HDC target) {
    if (!target) return;
    // Only direct children are walked. Each visible child's screen rectangle is converted to this
    // control's client coordinates and cut from the target's clip.
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
        ScreenToClient(control, &topLeft);
        ScreenToClient(control, &bottomRight);
        ExcludeClipRect(target, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
}

void RedrawChildren(HWND control) {
    // RDW_INVALIDATE only queues the repaint. Each child draws on its next WM_PAINT, after the
    // parent has written its surface.
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

namespace {
std::mutex& NoteLock() {
    static std::mutex lock;
    return lock;
}
std::map<HWND, PaintNote>& Notes() {
    static std::map<HWND, PaintNote> notes;
    return notes;
}
} // namespace

void NotePaint(HWND control, UINT state) {
    // The notes are shared across threads, so every read and write happens under this one lock.
    std::lock_guard lock(NoteLock());
    // operator[] adds a zeroed note the first time a control paints.
    PaintNote& note = Notes()[control];
    ++note.count;
    note.lastState = state;
}

void ForgetPaintNote(HWND control) {
    std::lock_guard lock(NoteLock());
    Notes().erase(control);
}

PaintNote PaintNoteOf(HWND control) {
    std::lock_guard lock(NoteLock());
    auto found = Notes().find(control);
    // A control that never painted, or whose note was forgotten, reads as a zero count and a zero
    // state.
    return found == Notes().end() ? PaintNote{} : found->second;
}

} // namespace radar
