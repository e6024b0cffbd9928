#pragma once
// Up-down controls (pass 7), drawn whole by the skin: two rounded halves with the arrow
// pictures, the half under the pointer lit and the pressed half tinted.
#include <windows.h>

namespace radar {

void UpDownPass(int dialogNumber, HWND parent, int extraWidth);
LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PaintUpDown(HWND upDown, HDC target, UINT state);

} // namespace radar
