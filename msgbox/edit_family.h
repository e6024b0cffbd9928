#pragma once
// Edit boxes and combo boxes (pass 3). The system still draws an edit box's text and caret;
// the skin lays that drawing, with its colour-key background left out, over a translucent
// white fill, and draws the frame by state. A combo box is drawn whole by the skin: its
// current text (which the pass makes its window text), frame, button and down arrow.
#include <windows.h>

#include "gdiplus/plus_object.h"
#include "msgbox/skin_engine.h"

namespace radar {

void EditAndComboPass(int dialogNumber, HWND parent, int extraWidth);
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void PaintEdit(HWND edit, HDC target, UINT state);
// The frame of an edit box in its non-client border, by state.
void PaintEditFrame(HWND edit, UINT state);
void PaintCombo(HWND combo, HDC target, UINT state);

// The background behind edit-type controls: translucent white at the control fill alpha,
// or the control's own colour and alpha when its "Zqk_Szqk" is 1.
PlusArgb FillColour(HWND control);
// Draws over a control's non-client border (not its scroll bars): the background, the
// fill, a frame of that colour 1 or 2 pixels wide, and an outer line when outer has alpha.
void PaintBorderFrame(HWND control, PlusArgb colour, float width, PlusArgb outer);

// Width of the combo box's button at its right end.
inline constexpr int kComboButtonWidth = 17;

// The state word a control shows now: focus, disabled, and hot when it is the control last
// drawn hot of its family.
UINT CurrentState(HWND control, int family);

// Deletes the GDI objects a control keeps in "Kj_dxjb" and "Kj_wtjb".
void DeleteControlObjects(HWND control);

} // namespace radar
