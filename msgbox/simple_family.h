#pragma once
// What the families with plain records (track bars, progress bars, list-type, up-down and
// header controls) share: registering a control in one of the dialog's lists, and the
// procedure body of a control the skin draws whole (hover, paint, focus, no erase).
#include <windows.h>

#include "msgbox/skin_engine.h"

namespace radar {

using SimpleList = std::vector<SimpleControlRecord> FamilyLists::*;

// Registers the control in that list of the dialog (skipping one already there); its
// number, or 0 when it was skipped.
int RegisterSimpleControl(int dialogNumber, HWND control, SimpleList list, WNDPROC procedure);

// Family codes of the hover state for families that have none of their own.
inline constexpr int kFamilyProgress = 4;
inline constexpr int kFamilyList = 6;

using ControlPainter = void (*)(HWND control, HDC target, UINT state);

// Paints the control now on its own DC in its current state.
void RepaintControl(HWND control, int family, ControlPainter painter);

// The track-bar list of messages, for a control the skin draws whole: hover repaints,
// WM_PAINT through the painter, focus changes and WM_SETTEXT repaint after the system,
// moves invalidate, no erasing and no non-client drawing.
LRESULT DrawnControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int family,
                            ControlPainter painter);

} // namespace radar
