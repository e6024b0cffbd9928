/*
 * Turns the system's monitor information into Area pairs, and moves windows. The window, rectangle
 * and primary lookups all go through AreasOf, which falls back to the whole primary screen.
 * MoveWindowTo sets a normal window's rectangle at once; for a minimised or maximised one it
 * rewrites the restored place instead.
 */
#include "win/work_area.h"

namespace radar {

namespace {

MonitorAreas AreasOf(HMONITOR monitor) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless cbSize holds the structure's size.
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) {
        // No monitor information: the primary screen, all of it work area.
        Area screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return {screen, screen};
    }
    return {ToArea(info.rcMonitor), ToArea(info.rcWork)};
}

} // namespace

Area ToArea(const RECT& rect) {
    return Area{rect.left, rect.top, rect.right, rect.bottom};
}

RECT ToRect(const Area& area) {
    return RECT{area.left, area.top, area.right, area.bottom};
}

MonitorAreas AreasOfWindow(HWND window) {
    return AreasOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

MonitorAreas AreasOfRect(const RECT& rect) {
    return AreasOf(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
}

MonitorAreas PrimaryAreas() {
    // The screen origin lies on the primary monitor, and DEFAULTTOPRIMARY falls back to it anyway.
    return AreasOf(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

bool IsWorkAreaChange(UINT message, WPARAM wParam) {
    return message == WM_DISPLAYCHANGE || message == WM_DPICHANGED ||
           (message == WM_SETTINGCHANGE && wParam == SPI_SETWORKAREA);
}

void MoveWindowTo(HWND window, const Area& outer) {
    if (!IsIconic(window) && !IsZoomed(window)) {
        // Only position and size change: the z-order and activation stay as they are.
        SetWindowPos(window, nullptr, outer.left, outer.top, outer.Width(), outer.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement)) return;
    RECT normal = ToRect(outer);
    // The restored place is kept in workspace coordinates (from the primary work area's corner),
    // except for tool windows.
    if (!(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
        const Area work = PrimaryAreas().work;
        // With a taskbar at the top, work starts at (0, 40), so a window at top 100 is stored at
        // top 60.
        OffsetRect(&normal, -work.left, -work.top);
    }
    placement.rcNormalPosition = normal;
    // SetWindowPlacement also applies showCmd, so a hidden minimised window gets SW_HIDE to stay
    // out of sight.
    placement.showCmd = IsIconic(window) && !IsWindowVisible(window) ? SW_HIDE : placement.showCmd;
    SetWindowPlacement(window, &placement);
}

} // namespace radar
