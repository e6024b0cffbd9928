#pragma once
// Where the program's windows go on a monitor's work area (the monitor minus the taskbar), and
// at which scale a layout drawn at 96 dpi is laid out there. Needs no window: built and tested
// natively too.

namespace radar {

// A rectangle in screen pixels; right and bottom are outside it, as in a Windows RECT.
struct Area {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(const Area& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
    }
    bool operator==(const Area&) const = default;
};

// A monitor and its work area.
struct MonitorAreas {
    Area monitor;
    Area work;
};

// value96 (pixels at 96 dpi) at dpi, rounded to the nearest pixel with halves away from zero,
// as the system's MulDiv does.
int ScaleForDpi(int value96, int dpi);

// A window is shrunk on a small work area to 80 % of its size at 96 dpi, no further: below
// that its texts would no longer read.
inline constexpr int kSmallestLayoutDpi = 77;

// The dpi at which a layout of width96 x height96 (at 96 dpi) is laid out on a work area of
// workWidth x workHeight: the screen's own dpi when the layout fits there; otherwise the largest
// dpi below it at which it fits, but not below kSmallestLayoutDpi (nor above the screen's own).
int FittingLayoutDpi(int width96, int height96, int dpi, int workWidth, int workHeight);

// A window of width x height whose design place is (left, top): there when it lies wholly in
// work; otherwise moved up and left as far as needed, and never above or left of work's top
// left corner (a window larger than work then starts at that corner).
Area PlaceInWorkArea(int left, int top, int width, int height, const Area& work);

// A window designed at 96 dpi: its layout dpi and its outer rectangle on a monitor.
struct WindowFit {
    int layoutDpi = 96;
    Area outer;
};

// The main window's rule: (left, top) is the design place relative to the monitor's top left
// corner, width96 x height96 the outer size at 96 dpi and dpi the screen's.
WindowFit FitDesignedWindow(int left, int top, int width96, int height96, int dpi, const MonitorAreas& areas);

// A window as large as its monitor at design place (left, top) relative to the monitor: as
// large as the work area where the taskbar takes part of the monitor, at the work area's
// top left corner when the design place leaves part of it outside.
Area FitMonitorSizedWindow(int left, int top, const MonitorAreas& areas);

// The places of the reminder, a width x height window at the lower right corner of the monitor:
// its left edge, the top edge it slides up to (gap pixels above the work area's bottom, so
// above a taskbar at the bottom) and the top edge where it waits out of sight (the monitor's
// bottom).
struct ReminderPlaces {
    int left = 0;
    int goalTop = 0;
    int hiddenTop = 0;
};
ReminderPlaces ReminderPlacesOn(const MonitorAreas& areas, int width, int height, int gap);

} // namespace radar
