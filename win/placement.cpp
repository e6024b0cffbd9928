/*
 * Scales 96-dpi layout values to a DPI with rounding, and fits designed windows onto a monitor. A
 * window too big for the work area is laid out at the largest DPI at which it fits, but not below
 * kSmallestLayoutDpi (or below the given DPI if that is lower). It is then moved so that it starts
 * inside the work area. The arithmetic runs in 64 bits and is clamped into int.
 */
#include "win/placement.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace radar {

namespace {

constexpr int kDesignDpi = 96;

bool FitsAt(int width96, int height96, int dpi, int workWidth, int workHeight) {
    return ScaleForDpi(width96, dpi) <= workWidth && ScaleForDpi(height96, dpi) <= workHeight;
}

} // namespace

int ScaleForDpi(int value96, int dpi) {
    const int64_t product = static_cast<int64_t>(value96) * dpi;
    // Halves round away from zero. For example, 10 at 120 dpi gives (1200 + 48) / 96 = 13, and -1
    // at 144 dpi gives -2.
    const int64_t magnitude = ((product < 0 ? -product : product) + kDesignDpi / 2) / kDesignDpi;
    const int64_t scaled = product < 0 ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<int64_t>(scaled, INT_MIN, INT_MAX));
}

int FittingLayoutDpi(int width96, int height96, int dpi, int workWidth, int workHeight) {
    if (dpi <= 0) dpi = kDesignDpi;
    // A non-positive size, or a window that already fits, keeps the given DPI.
    if (width96 <= 0 || height96 <= 0 || FitsAt(width96, height96, dpi, workWidth, workHeight)) return dpi;
    const int lowest = std::min(dpi, kSmallestLayoutDpi);
    // An empty work area fits nothing, so the lowest DPI is used.
    if (workWidth <= 0 || workHeight <= 0) return lowest;
    // ScaleForDpi(v, d) <= w exactly when v * d + 48 < 96 * (w + 1), that is d <= (96 * w + 47) / v.
    const int64_t largest = std::min((static_cast<int64_t>(workWidth) * kDesignDpi + kDesignDpi / 2 - 1) / width96,
                                     (static_cast<int64_t>(workHeight) * kDesignDpi + kDesignDpi / 2 - 1) / height96);
    // The clamp keeps the result between the lowest allowed DPI and the given DPI, so the layout
    // never grows. At the lowest DPI the window may still be larger than the work area.
    return static_cast<int>(std::clamp<int64_t>(largest, lowest, dpi));
}

Area PlaceInWorkArea(int left, int top, int width, int height, const Area& work) {
    // In 64 bits: a far-off design place must not wrap around.
    auto clampStart = [](int start, int size, int low, int high) {
        // The start first moves back so that start plus size stays within high, then forward to
        // low. A start of 1800 with a size of 400 in an area from 0 to 1920 becomes 1520. A window
        // larger than the area starts at low and overhangs the far side.
        int64_t value = std::min<int64_t>(start, static_cast<int64_t>(high) - size);
        return static_cast<int>(std::max<int64_t>(value, low));
    };
    Area placed;
    placed.left = clampStart(left, width, work.left, work.right);
    placed.top = clampStart(top, height, work.top, work.bottom);
    placed.right = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(placed.left) + width, INT_MAX));
    placed.bottom = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(placed.top) + height, INT_MAX));
    return placed;
}

WindowFit FitDesignedWindow(int left, int top, int width96, int height96, int dpi, const MonitorAreas& areas) {
    WindowFit fit;
    fit.layoutDpi = FittingLayoutDpi(width96, height96, dpi, areas.work.Width(), areas.work.Height());
    // The designed place is relative to the monitor's top-left corner, and the size is scaled at
    // the fitted DPI.
    fit.outer = PlaceInWorkArea(areas.monitor.left + left, areas.monitor.top + top, ScaleForDpi(width96, fit.layoutDpi),
                                ScaleForDpi(height96, fit.layoutDpi), areas.work);
    return fit;
}

Area FitMonitorSizedWindow(int left, int top, const MonitorAreas& areas) {
    // In each direction the window takes the smaller of the monitor's size and the work area's
    // size.
    const int width = std::min(areas.monitor.Width(), areas.work.Width());
    const int height = std::min(areas.monitor.Height(), areas.work.Height());
    return PlaceInWorkArea(areas.monitor.left + left, areas.monitor.top + top, width, height, areas.work);
}

ReminderPlaces ReminderPlacesOn(const MonitorAreas& areas, int width, int height, int gap) {
    ReminderPlaces places;
    // The reminder's resting place is at the work area's bottom right, 'gap' above its bottom
    // edge. Its hidden top is the monitor's bottom edge.
    places.left = std::max(areas.work.left, areas.work.right - width);
    places.goalTop = std::max(areas.work.top, areas.work.bottom - height - gap);
    places.hiddenTop = areas.monitor.bottom;
    return places;
}

} // namespace radar
