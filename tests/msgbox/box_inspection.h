#pragma once
// Shows a real skinned box on this thread and looks at it from inside its own modal loop,
// once it is painted and faded in; then ends it as a user would, by clicking a button.
#include <windows.h>

#include <functional>
#include <string>

namespace radar::test {

// The topmost visible "#32770" box of that thread (the newest), or null.
HWND ThreadBox(DWORD threadId);
// The layered alpha the box shows (0 when it has none).
int BoxAlpha(HWND box);
// A real click (press and release over the control's client area).
void Click(HWND control);
// Whether a window property is set.
bool HasProp(HWND window, const wchar_t* name);
// The box's surface pixel as 0x00BBGGRR.
COLORREF SurfacePixel(HWND box, int x, int y);

// Calls inspect(box) once the box is faded in and painted, then end(box), which must end
// it; a box that never gets there is closed after a generous bound and the result is -2.
int ShowAndInspect(const std::string& text, UINT style, const std::function<void(HWND)>& inspect,
                   const std::function<void(HWND)>& end);

} // namespace radar::test
