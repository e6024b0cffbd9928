// The placement rules over any layout, dpi, design place, monitor and taskbar. Input: those
// as 16-bit big-endian numbers, each taken modulo its range.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_input.h"
#include "win/placement.h"

using namespace radar;
using radar::fuzz::Check;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // A number in [low, high], from the next two bytes (0 once the input is used up).
    int Next(int low, int high) {
        unsigned value = 0;
        for (int i = 0; i < 2; ++i)
            value = (value << 8) | (pos_ < size_ ? data_[pos_++] : 0);
        return low + static_cast<int>(value % static_cast<unsigned>(high - low + 1));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const int width96 = in.Next(1, 4000);
    const int height96 = in.Next(1, 4000);
    const int dpi = in.Next(1, 600);
    const int left = in.Next(-200, 4000);
    const int top = in.Next(-200, 4000);
    MonitorAreas areas;
    areas.monitor.left = in.Next(-8000, 8000);
    areas.monitor.top = in.Next(-8000, 8000);
    areas.monitor.right = areas.monitor.left + in.Next(1, 8000);
    areas.monitor.bottom = areas.monitor.top + in.Next(1, 8000);
    // The work area is the monitor less a taskbar on one side.
    areas.work = areas.monitor;
    const int taskbar = in.Next(0, 200);
    switch (in.Next(0, 3)) {
    case 0:
        areas.work.bottom = std::max(areas.work.top, areas.work.bottom - taskbar);
        break;
    case 1:
        areas.work.top = std::min(areas.work.bottom, areas.work.top + taskbar);
        break;
    case 2:
        areas.work.left = std::min(areas.work.right, areas.work.left + taskbar);
        break;
    default:
        areas.work.right = std::max(areas.work.left, areas.work.right - taskbar);
        break;
    }
    const Area& work = areas.work;

    const WindowFit fit = FitDesignedWindow(left, top, width96, height96, dpi, areas);
    const int lowest = std::min(dpi, kSmallestLayoutDpi);
    Check(fit.layoutDpi <= dpi && fit.layoutDpi >= lowest);
    Check(fit.outer.Width() == ScaleForDpi(width96, fit.layoutDpi));
    Check(fit.outer.Height() == ScaleForDpi(height96, fit.layoutDpi));
    const bool fits = fit.outer.Width() <= work.Width() && fit.outer.Height() <= work.Height();
    if (fit.layoutDpi > lowest) Check(fits);
    if (fits) Check(work.Contains(fit.outer));
    // Never above or left of the work area, whatever its size.
    Check(fit.outer.left >= work.left && fit.outer.top >= work.top);
    if (fit.layoutDpi < dpi)
        Check(ScaleForDpi(width96, fit.layoutDpi + 1) > work.Width() ||
              ScaleForDpi(height96, fit.layoutDpi + 1) > work.Height() || fit.layoutDpi == lowest);

    const Area guide = FitMonitorSizedWindow(left, top, areas);
    Check(work.Contains(guide));

    const ReminderPlaces reminder = ReminderPlacesOn(areas, 302, 271, 30);
    Check(reminder.hiddenTop == areas.monitor.bottom);
    Check(reminder.goalTop >= work.top && reminder.left >= work.left);
    if (work.Width() >= 302) Check(reminder.left + 302 == work.right);
    if (work.Height() >= 301) Check(reminder.goalTop + 271 + 30 == work.bottom);
    return 0;
}
