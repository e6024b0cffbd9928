#pragma once
// The program's private window messages and fixed ids, in one place.
#include <windows.h>

namespace radar {

// Feedback event of a label: wParam and lParam carry its two 32-bit integers.
inline constexpr UINT kMsgFeedback = WM_APP + 1;

// Asks a window to destroy itself: only its own thread may (the start-up worker's offline end).
inline constexpr UINT kMsgDestroySelf = WM_APP + 2;

// The start-up worker found the computer online: the window's own thread puts the icon into
// the notification area and greets the user.
inline constexpr UINT kMsgStartupOnline = WM_APP + 3;

// A page load's outcome for the page control's server window: wParam the load's number,
// lParam a heap-allocated result that the receiver takes over.
inline constexpr UINT kMsgPageLoaded = WM_APP + 20;

// A notice feed fetch's text for the main window: wParam which reading and its number, lParam a
// heap-allocated text that the receiver takes over.
inline constexpr UINT kMsgFeedText = WM_APP + 21;

// Hot-key ids are handed out from here upward.
inline constexpr int kFirstHotKeyId = 33001;

} // namespace radar
