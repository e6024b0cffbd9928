#pragma once
// Toolbars and their containers (pass 10). Every toolbar is registered (its procedure
// leaves the drawing to the toolbar while skinning of controls is off); its image list goes
// into "Kj_wtjb". The toolbar's first child window becomes a container (a tab control,
// say): drawn by the skin, and its own children run through passes 1 to 8 and 10 again.
#include <windows.h>

namespace radar {

void ToolbarPass(int dialogNumber, HWND parent, int extraWidth);
LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PaintToolbar(HWND toolbar, HDC target, UINT state);
void PaintContainer(HWND container, HDC target, UINT state);

// Releases the buffer a toolbar or container keeps of the background under it.
void ForgetContainerBuffer(HWND control);

// The Windows colour of the mark on a checked toolbar button.
inline constexpr COLORREF kToolbarMarkColour = 0xFF8800;

} // namespace radar
