#pragma once
// Places and sizes in the layouts are given at 96 dpi; the program is DPI aware and scales
// them (and its fonts) by the system DPI so nothing is tiny or blurred on a high-DPI screen.
// A window too large for its work area is laid out at a smaller dpi (win/placement.h).
#include <windows.h>

#include "win/placement.h"

namespace radar {

int SystemDpi();
inline int Scale(int value96) {
    return ScaleForDpi(value96, SystemDpi());
}
inline RECT ScaleRect(int left, int top, int width, int height) {
    return RECT{Scale(left), Scale(top), Scale(left) + Scale(width), Scale(top) + Scale(height)};
}

} // namespace radar
