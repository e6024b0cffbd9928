/*
 * Registers each direct up-down child of a dialog for skin drawing when control skinning is on,
 * and PaintUpDown draws it as two rounded halves with arrow pictures on a canvas that is then
 * finished into the target DC. The procedure passes most messages to DrawnControlMessage with
 * PaintUpDown. On a left button down or up it lets the previous procedure act first, then repaints
 * at once. HalfUnderPointer decides which half is lit from the cursor position.
 */
#include "msgbox/updown_family.h"

#include "assets/assets.h"
#include "gdiplus/plus_brush.h"
#include "msgbox/control_families.h"
#include "msgbox/edit_family.h"
#include "msgbox/family_paint.h"
#include "msgbox/simple_family.h"
#include "msgbox/skin_paint.h"

namespace radar {

namespace {
// The half (0 first: up or left, 1 second) under the pointer, or -1.
int HalfUnderPointer(HWND upDown, bool horizontal, int w, int h) {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(upDown, &p);
    // Outside the client area no half is lit. Otherwise the midpoint splits the control: with a
    // horizontal width of 20, x of 10 or more is the second half.
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return -1;
    return horizontal ? (p.x >= w / 2 ? 1 : 0) : (p.y >= h / 2 ? 1 : 0);
}
} // namespace

void UpDownPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    // With skinning off, up-downs keep their own drawing and nothing is registered.
    if (!Skin().skinControls) return;
    for (HWND upDown : DirectChildren(parent, UPDOWN_CLASSW))
        RegisterSimpleControl(dialogNumber, upDown, &FamilyLists::upDowns, UpDownProc);
}

void PaintUpDown(HWND upDown, HDC target, UINT state) {
    ControlCanvas canvas(upDown);
    if (!canvas.Valid()) return;
    NotePaint(upDown, state);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const int w = canvas.Width(), h = canvas.Height();
    const bool horizontal = (GetWindowLongPtrW(upDown, GWL_STYLE) & UDS_HORZ) != 0;
    // A half is lit only when the control is hot or pressed and enabled, and only the half under
    // the pointer, so a press dragged outside lights none.
    const int lit = (state & (kStateHot | kStatePressed)) && !(state & kStateDisabled)
                        ? HalfUnderPointer(upDown, horizontal, w, h)
                        : -1;
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    for (int half = 0; half < 2; ++half) {
        float x = 0, y = 0, bw = static_cast<float>(w), bh = static_cast<float>(h);
        if (horizontal) {
            bw = w / 2.0f;
            x = half * bw;
        } else {
            // A vertical control of height 30 gives two halves of 15 at y 0 and 15.
            bh = h / 2.0f;
            y = half * bh;
        }
        // Every half gets the white base gradient, and the -1 keeps the outline inside the
        // control.
        FillRoundGradient(g, x, y, bw - 1, bh - 1, 3, ColorToArgb(0xFFFFFF, 160), ColorToArgb(0xFFFFFF, 60));
        if (state & kStateDisabled) {
            FillRound(g, x, y, bw - 1, bh - 1, 3, ColorToArgb(0xC0C0C0, 160));
        } else if (half == lit) {
            if (state & kStatePressed)
                FillRoundGradient(g, x, y, bw - 1, bh - 1, 3, ColorToArgb(accent, 150), ColorToArgb(0xFFFFFF, 100));
            else
                FillRoundGradient(g, x, y, bw - 1, bh - 1, 3, ColorToArgb(0xFFFFFF, 150), ColorToArgb(accent, 100));
            StrokeRound(g, x + 1, y + 1, bw - 3, bh - 3, 2, ColorToArgb(0xFFFFFF, 150));
        } else {
            // An unlit half gets a gloss over its upper half only.
            FillRoundGradient(g, x, y, bw - 1, bh / 2, 3, ColorToArgb(0xFFFFFF, 100), ColorToArgb(0xFFFFFF, 20));
        }
        StrokeRound(g, x, y, bw - 1, bh - 1, 3, half == lit ? ColorToArgb(accent, 200) : ColorToArgb(0, 100));
        const std::string_view picture = horizontal ? (half == 0 ? ArrowLeftBytes() : ArrowRightBytes())
                                                    : (half == 0 ? ArrowUpBytes() : ArrowDownBytes());
        // Arrows are 4 by 7 pixels side by side and 7 by 4 stacked, matching the picture chosen
        // above.
        const float pw = horizontal ? 4.0f : 7.0f, ph = horizontal ? 7.0f : 4.0f;
        // Smoothing is off for the picture and its position is truncated to whole pixels: bw 15
        // and pw 7 place it at x + 4.
        g.SetSmoothingMode(0);
        DrawPicture(g, picture, static_cast<float>(static_cast<int>(x + (bw - pw) / 2)),
                    static_cast<float>(static_cast<int>(y + (bh - ph) / 2)));
        g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    }
    canvas.Finish(target);
}

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The previous procedure may have destroyed the window, so nothing is painted then.
        if (!IsWindow(window)) return result;
        HDC dc = GetDC(window);
        // Hot is forced because a click implies the pointer is over the control. A button up
        // paints without pressed, so the tint clears at once.
        UINT state = CurrentState(window, kFamilyUpDown) | kStateHot;
        if (message == WM_LBUTTONDOWN) state |= kStatePressed;
        PaintUpDown(window, dc, state);
        ReleaseDC(window, dc);
        return result;
    }
    default:
        return DrawnControlMessage(window, message, wParam, lParam, kFamilyUpDown, PaintUpDown);
    }
}

} // namespace radar
