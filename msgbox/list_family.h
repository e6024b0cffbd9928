#pragma once
// List-type controls (pass 6: list boxes, the drop-down lists of combo boxes, list views,
// tree views, IP-address and date-time pickers) and header controls (pass 8). A list's
// items are the system's drawing, laid with its colour-key background left out over the
// translucent white fill; bordered lists get the accent frame. Headers are drawn whole.
#include <windows.h>

namespace radar {

void ListPass(int dialogNumber, HWND parent, int extraWidth);
void HeaderPass(int dialogNumber, HWND parent, int extraWidth);
LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PaintList(HWND list, HDC target, UINT state);
void PaintListFrame(HWND list, UINT state);
void PaintHeader(HWND header, HDC target, UINT state);

// Posted to a list to have it repaint whole once the system has finished a scroll.
inline constexpr UINT kListRepaintMessage = 0x8002;

} // namespace radar
