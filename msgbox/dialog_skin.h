#pragma once
// The dialog hook and the skinned dialog: the CBT hook that SkinnedMessageBox installs
// catches each "#32770" dialog at its first activation; SkinDialog makes it rounded,
// layered and faded in, with its own caption and close button, and hands its controls to
// the family passes. DialogWindowProc then paints it and answers its non-client messages.
#include <windows.h>

#include "gdiplus/plus_graphics.h"
#include "msgbox/skin_engine.h"

namespace radar {

// Installs the CBT hook for the calling thread (replacing this thread's earlier one).
void InstallDialogHook();
// Whether this thread's hook is installed (it goes at the skinned dialog's WM_ACTIVATE).
bool DialogHookInstalled();
// Removes this thread's hook if it is still there.
void RemoveDialogHook();

LRESULT CALLBACK MessageBoxHook(int code, WPARAM wParam, LPARAM lParam);
void SkinDialog(HWND window);
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void LayoutTitleButtons(DialogSkinRecord& record);
int DialogHitTest(HWND window, LPARAM lParam);
void PaintDialog(HWND window, DialogSkinRecord& record);
void DrawTitleButton(DialogSkinRecord& record, size_t index, PlusGraphics* graphics, bool inPaint, bool hot);
// The window DC with every visible child window excluded from its clipping.
HDC ChildClippedWindowDc(HWND window);
void ShrinkFadeOut(HWND window);
void ReleaseDialog(HWND window);

// Sets every listed dialog's "Hw_lbID" and its controls' "Hw_FuID" to its position, and
// every window of the engine's global lists to its nearest registered ancestor's number.
void RenumberDialogs();

// The skinned dialog's surface (its back buffer), null before its first paint. For tests.
HDC DialogSurface(HWND window);

} // namespace radar
