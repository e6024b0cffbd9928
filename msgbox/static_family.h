#pragma once
// The static family (pass 9): text statics, widened by the pass's extra width and drawn
// black with a white halo; bitmap-style and icon-style statics drawn over the background.
#include <windows.h>

#include "msgbox/skin_engine.h"

namespace radar {

// A copy of a registered static's record; false when the window is not one.
bool FindStatic(HWND window, StaticRecord& copy);

void StaticPass(int dialogNumber, HWND parent, int extraWidth);
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PaintStatic(const StaticRecord& record, HDC target);

} // namespace radar
