#pragma once
// The button family: push buttons (pass 1, owner-drawn and painted from the dialog's
// WM_DRAWITEM), and the procedure shared with check boxes and radio buttons.
#include <windows.h>

#include "msgbox/skin_engine.h"

namespace radar {

// A copy of a registered button's record; false when the window is not one.
bool FindButton(HWND window, ButtonRecord& copy);

void PushButtonPass(int dialogNumber, HWND parent, int extraWidth);
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints a button of the dialog's button list by its kind, with the owner-draw state bits.
void PaintButton(const ButtonRecord& button, HDC target, UINT state);
void PaintPushButton(const ButtonRecord& button, HDC target, UINT state);

// Painters of kinds the check-box pass registers; set by that family when it is built.
using ButtonPainter = void (*)(const ButtonRecord& button, HDC target, UINT state);
void SetButtonPainter(int kind, ButtonPainter painter);

} // namespace radar
