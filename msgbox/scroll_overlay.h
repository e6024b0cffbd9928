#pragma once
// Scroll-bar overlays: small windows laid over the system scroll bars of an edit or list
// control (found with GetScrollBarInfo), drawn in the skin's look. They let every click
// through to the scroll bar below, and follow it on moves, scrolls and the wheel.
#include <windows.h>

namespace radar {

// Which of the engine's global window lists holds what the engine made outside a record.
inline constexpr int kContainerWindowList = 0;
inline constexpr int kOverlayWindowList = 1;

// A new overlay for the control's vertical (SB_VERT) or horizontal (SB_HORZ) scroll bar.
HWND CreateScrollOverlay(HWND control, int bar);
// Moves the control's overlays over its scroll bars (hidden while a bar is not shown).
void PlaceScrollOverlays(HWND control);
// Places and repaints them at once.
void RefreshScrollOverlays(HWND control);
// Passes a show, move or placement message (WM_SHOWWINDOW, WM_MOVE, WM_WINDOWPOSCHANGING,
// WM_WINDOWPOSCHANGED, WM_GETMINMAXINFO) of a control with overlays on to its previous
// procedure; a move has the control drawn again, and the overlays follow once it is placed.
LRESULT FollowPlacement(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
void DestroyScrollOverlays(HWND control);
// The control's overlay for that bar, or null.
HWND ScrollOverlayOf(HWND control, int bar);
// Paints an overlay from its scroll bar's state.
void PaintScrollOverlay(HWND overlay, HDC target);

} // namespace radar
