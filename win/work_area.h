#pragma once
// The monitor and work area a window lives on, as the system reports them, and the messages that
// tell a window they changed.
#include <windows.h>

#include "win/placement.h"

namespace radar {

Area ToArea(const RECT& rect);
RECT ToRect(const Area& area);

// The monitor nearest to the window, to the rectangle, or the primary monitor.
MonitorAreas AreasOfWindow(HWND window);
MonitorAreas AreasOfRect(const RECT& rect);
MonitorAreas PrimaryAreas();

// The screen's size or dpi, or the work area (the taskbar moved or resized), changed.
bool IsWorkAreaChange(UINT message, WPARAM wParam);

// Gives a top-level window the outer rectangle outer; a minimised or maximised one gets it as
// the place it is restored to.
void MoveWindowTo(HWND window, const Area& outer);

} // namespace radar
