/*
 * Keeps a small child window over each system scroll bar of a control and paints the skin's track,
 * arrow buttons and thumb in it. CreateScrollOverlay registers the class once and makes the
 * overlay a sibling of the control under the same parent. It stores the control in the overlay's
 * user data and the bar in the state property, then adds the overlay to the engine's overlay list
 * under EngineLock. ScrollOverlayOf finds an overlay by control and bar in that list. Place and
 * PaintScrollOverlay both read the bar's live GetScrollBarInfo, one to move or hide the overlay
 * and the other to draw it.
 */
#include "msgbox/scroll_overlay.h"

#include <algorithm>

#include "assets/assets.h"
#include "gdiplus/plus_brush.h"
#include "msgbox/control_families.h"
#include "msgbox/family_paint.h"
#include "msgbox/skin_paint.h"

namespace radar {

namespace {

constexpr wchar_t kOverlayClass[] = L"RadarScrollOverlay";
// "Mngd_zct" holds the overlay's bar: 1 vertical, 2 horizontal.
constexpr intptr_t kVerticalState = 1;
constexpr intptr_t kHorizontalState = 2;

// WM_NCHITTEST returns HTTRANSPARENT, so clicks never land on the overlay. Erasing is skipped
// because the painter fills the whole client area with the track anyway.
LRESULT CALLBACK OverlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintScrollOverlay(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT; // clicks reach the system scroll bar below
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The function-local static runs its initializer once, so the class is registered at most once per
// process, even if two threads create overlays at the same moment. A failed registration is not
// tried again.
void RegisterOverlayClass() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OverlayProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kOverlayClass;
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
}

// CreateScrollOverlay keeps the control in GWLP_USERDATA; a window that never had it set reads as
// null.
HWND ControlOf(HWND overlay) {
    return reinterpret_cast<HWND>(GetWindowLongPtrW(overlay, GWLP_USERDATA));
}

// Shows the overlay only when the control is visible, the system reports the bar, the bar is
// neither invisible nor offscreen, and its rectangle is non-empty; otherwise it hides the overlay.
// rcScrollBar is in screen coordinates, so its top-left is converted into the parent's client
// space, where the overlay, a child of the control's parent, is positioned.
void Place(HWND control, HWND overlay, int bar) {
    if (!overlay) return;
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    const bool shown = IsWindowVisible(control) &&
                       GetScrollBarInfo(control, bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &info) &&
                       !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) &&
                       info.rcScrollBar.right > info.rcScrollBar.left && info.rcScrollBar.bottom > info.rcScrollBar.top;
    if (!shown) {
        if (IsWindowVisible(overlay)) ShowWindow(overlay, SW_HIDE);
        return;
    }
    POINT topLeft{info.rcScrollBar.left, info.rcScrollBar.top};
    ScreenToClient(GetParent(overlay), &topLeft);
    // HWND_TOP puts the overlay above the control among its siblings each time it is placed.
    // SWP_NOACTIVATE leaves focus where it is.
    SetWindowPos(overlay, HWND_TOP, topLeft.x, topLeft.y, info.rcScrollBar.right - info.rcScrollBar.left,
                 info.rcScrollBar.bottom - info.rcScrollBar.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

} // namespace

// The window starts 1 by 1 and hidden, because it has no WS_VISIBLE; Place then sizes it and shows
// it if the bar is present. If creation fails, null is returned and the list is untouched.
HWND CreateScrollOverlay(HWND control, int bar) {
    RegisterOverlayClass();
    HWND parent = GetParent(control);
    HWND overlay = CreateWindowExW(0, kOverlayClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, parent, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (!overlay) return nullptr;
    SetWindowLongPtrW(overlay, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    // Any bar other than SB_VERT is stored as horizontal.
    SetIntProp(overlay, prop::kOverlayState, bar == SB_VERT ? kVerticalState : kHorizontalState);
    SetIntProp(overlay, prop::kDialogNumber, IntProp(control, prop::kDialogNumber));
    {
        // The overlay list is shared with every thread that shows a box, so the push happens under
        // the engine lock.
        std::lock_guard lock(EngineLock());
        EngineWindowLists()[kOverlayWindowList].push_back(overlay);
    }
    Place(control, overlay, bar);
    return overlay;
}

// This is a linear search in which the first match wins, so only the earliest overlay listed for a
// control and bar is ever returned.
HWND ScrollOverlayOf(HWND control, int bar) {
    std::lock_guard lock(EngineLock());
    for (HWND overlay : EngineWindowLists()[kOverlayWindowList])
        if (ControlOf(overlay) == control &&
            IntProp(overlay, prop::kOverlayState) == (bar == SB_VERT ? kVerticalState : kHorizontalState))
            return overlay;
    return nullptr;
}

void PlaceScrollOverlays(HWND control) {
    Place(control, ScrollOverlayOf(control, SB_VERT), SB_VERT);
    Place(control, ScrollOverlayOf(control, SB_HORZ), SB_HORZ);
}

// The previous procedure runs first, so the overlays follow the scroll-bar rectangle as it stands
// after the message. WM_GETMINMAXINFO and WM_WINDOWPOSCHANGING arrive before the new position
// applies, so they do not move the overlays.
LRESULT FollowPlacement(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallPrevious(control, message, wParam, lParam);
    if (message == WM_MOVE) InvalidateRect(control, nullptr, FALSE);
    if (message != WM_GETMINMAXINFO && message != WM_WINDOWPOSCHANGING) PlaceScrollOverlays(control);
    return result;
}

// Paints at once on a window DC instead of waiting for WM_PAINT, then validates the overlay so the
// queued paint does not draw it a second time. Missing or hidden overlays are skipped.
void RefreshScrollOverlays(HWND control) {
    PlaceScrollOverlays(control);
    for (int bar : {SB_VERT, SB_HORZ}) {
        HWND overlay = ScrollOverlayOf(control, bar);
        if (!overlay || !IsWindowVisible(overlay)) continue;
        HDC dc = GetDC(overlay);
        PaintScrollOverlay(overlay, dc);
        ReleaseDC(overlay, dc);
        ValidateRect(overlay, nullptr);
    }
}

// Collects the control's overlays and prunes the list under the lock, but destroys them only after
// the lock is released. The prune also drops any listed handle that is no longer a window.
void DestroyScrollOverlays(HWND control) {
    std::vector<HWND> mine;
    {
        std::lock_guard lock(EngineLock());
        auto& overlays = EngineWindowLists()[kOverlayWindowList];
        for (HWND overlay : overlays)
            if (ControlOf(overlay) == control) mine.push_back(overlay);
        overlays.erase(std::remove_if(overlays.begin(), overlays.end(),
                                      [control](HWND o) { return ControlOf(o) == control || !IsWindow(o); }),
                       overlays.end());
    }
    for (HWND overlay : mine) {
        RemovePropW(overlay, prop::kOverlayState);
        RemovePropW(overlay, prop::kDialogNumber);
        DestroyWindow(overlay);
    }
}

// Redraws from the bar's current state in this order: the track, the two arrow buttons, the thumb,
// then an outer frame, all into a ControlCanvas that is finished onto the target. Nothing is drawn
// when the overlay has no control, the system reports no bar, or the canvas is invalid.
void PaintScrollOverlay(HWND overlay, HDC target) {
    HWND control = ControlOf(overlay);
    const bool vertical = IntProp(overlay, prop::kOverlayState) == kVerticalState;
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    if (!control || !GetScrollBarInfo(control, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &info)) return;
    ControlCanvas canvas(overlay);
    if (!canvas.Valid()) return;
    NotePaint(overlay, 0);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    const bool disabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    // The track.
    PlusSolidBrush track(ColorToArgb(0xFFFFFF, 150));
    g.FillRectangle(track, 0, 0, w, h);
    // This is the button length along the bar: dxyLineButton when positive, otherwise the bar's
    // thickness. For example, a vertical bar 17 wide with dxyLineButton 0 gets 17-pixel buttons at
    // its top and bottom.
    const float arrow = static_cast<float>(info.dxyLineButton > 0 ? info.dxyLineButton : (vertical ? w : h));
    // The two arrow buttons.
    for (int end = 0; end < 2; ++end) {
        float x = 0, y = 0, bw = w, bh = h;
        if (vertical) {
            bh = arrow;
            y = end == 0 ? 0 : h - arrow;
        } else {
            bw = arrow;
            x = end == 0 ? 0 : w - arrow;
        }
        FillRoundGradient(g, x + 1, y + 1, bw - 3, bh - 3, 4, ColorToArgb(0xFFFFFF, 255), ColorToArgb(0xFFFFFF, 100));
        StrokeRound(g, x + 1, y + 1, bw - 3, bh - 3, 4, ColorToArgb(0, 60));
        std::string_view picture = vertical ? (end == 0 ? ArrowUpBytes() : ArrowDownBytes())
                                            : (end == 0 ? ArrowLeftBytes() : ArrowRightBytes());
        const float pw = vertical ? 7.0f : 4.0f, ph = vertical ? 4.0f : 7.0f;
        // Smoothing is off while the arrow is placed at whole pixels, then restored. For example,
        // a 17 by 17 button puts the 7 by 4 up arrow at x = 5 and y = int(6.5) = 6.
        g.SetSmoothingMode(0);
        DrawPicture(g, picture, static_cast<float>(static_cast<int>(x + (bw - pw) / 2)),
                    static_cast<float>(static_cast<int>(y + (bh - ph) / 2)));
        g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    }
    // The thumb, where the system has it.
    const float top = static_cast<float>(info.xyThumbTop), bottom = static_cast<float>(info.xyThumbBottom);
    // xyThumbTop and xyThumbBottom are offsets along the bar, so they give y on a vertical bar and
    // x on a horizontal one. For example, top 17 and bottom 57 on a vertical bar 17 wide draw the
    // thumb at (1,17), 14 by 39. A disabled bar or an empty thumb draws no thumb.
    if (!disabled && bottom > top) {
        float x = 1, y = top, tw = w - 3, th = bottom - top - 1;
        if (!vertical) {
            x = top;
            y = 1;
            tw = bottom - top - 1;
            th = h - 3;
        }
        // Across the thumb from strong to faint accent, a white gloss on its first half.
        if (vertical) {
            FillHorizontalGradient(g, x, y, tw, th, 5, ColorToArgb(accent, 150), ColorToArgb(accent, 40));
            FillHorizontalGradient(g, x, y, tw / 2, th, 5, ColorToArgb(0xFFFFFF, 255), ColorToArgb(0xFFFFFF, 100));
        } else {
            FillRoundGradient(g, x, y, tw, th, 5, ColorToArgb(accent, 150), ColorToArgb(accent, 40));
            FillRoundGradient(g, x, y, tw, th / 2, 5, ColorToArgb(0xFFFFFF, 255), ColorToArgb(0xFFFFFF, 100));
        }
        StrokeRound(g, x, y, tw, th, 5, ColorToArgb(accent, 150));
        StrokeRound(g, x + 1, y + 1, tw - 2, th - 2, 4, ColorToArgb(0xFFFFFF, 180));
    }
    StrokeRound(g, 0, 0, w - 1, h - 1, 3, ColorToArgb(0, 100));
    canvas.Finish(target, false);
}

} // namespace radar
