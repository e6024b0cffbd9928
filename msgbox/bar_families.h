#pragma once
// Progress bars (pass 5) and track bars (pass 4), drawn whole by the skin from the
// control's range and position, and its channel and thumb rectangles.
#include <windows.h>

namespace radar {

void TrackBarPass(int dialogNumber, HWND parent, int extraWidth);
void ProgressBarPass(int dialogNumber, HWND parent, int extraWidth);
LRESULT CALLBACK TrackBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ProgressBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PaintTrackBar(HWND track, HDC target, UINT state);
void PaintProgressBar(HWND progress, HDC target, UINT state);

} // namespace radar
