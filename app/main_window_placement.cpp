// Where the main window and the reminder stand on the work area, at creation and whenever the
// screen, its dpi or the taskbar changes.
#include <windows.h>

#include <algorithm>

#include "app/main_window.h"
#include "app/program_globals.h"
#include "app/reminder_window.h"
#include "win/dpi.h"
#include "win/work_area.h"

namespace radar {

namespace {

// The design place, relative to the monitor's top left corner, and the outer size at 96 dpi.
constexpr int kStoredLeft = 50;
constexpr int kStoredTop = 50;
constexpr int kOuterWidth = 1205;
constexpr int kOuterHeight = 742;
// In view, the reminder's bottom edge stands this far above the work area's.
constexpr int kReminderGap = 30;

} // namespace

WindowFit MainWindow::FitAtCreation() {
    dpi_ = SystemDpi();
    const RECT design{kStoredLeft, kStoredTop, kStoredLeft + Scale(kOuterWidth), kStoredTop + Scale(kOuterHeight)};
    const WindowFit fit =
        FitDesignedWindow(kStoredLeft, kStoredTop, kOuterWidth, kOuterHeight, dpi_, AreasOfRect(design));
    layoutDpi_ = fit.layoutDpi;
    return fit;
}

void MainWindow::FitToWorkArea(const MonitorAreas& areas) {
    const WindowFit fit = FitDesignedWindow(kStoredLeft, kStoredTop, kOuterWidth, kOuterHeight, dpi_, areas);
    const bool relayout = fit.layoutDpi != layoutDpi_;
    layoutDpi_ = fit.layoutDpi;
    MoveWindowTo(Hwnd(), fit.outer);
    if (relayout) LayOutControls();
}

void MainWindow::OnWorkAreaChange(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        // The monitor the system suggests for the new dpi; the place on it is ours.
        dpi_ = LOWORD(wParam);
        FitToWorkArea(AreasOfRect(*reinterpret_cast<const RECT*>(lParam)));
    } else {
        FitToWorkArea(AreasOfWindow(Hwnd()));
    }
    KeepReminderInPlace();
}

ReminderPlaces MainWindow::ReminderPlacesNow() const {
    RECT r{};
    if (reminder_) GetWindowRect(reminder_->Hwnd(), &r);
    return ReminderPlacesOn(PrimaryAreas(), r.right - r.left, r.bottom - r.top, kReminderGap);
}

ReminderPlaces MainWindow::SlidePlaces() {
    if (!slidePlaces_) slidePlaces_ = ReminderPlacesNow();
    return *slidePlaces_;
}

// Out of sight, the reminder waits below the new bottom; in view, it goes down to a lower goal
// at once and slides up to a higher one.
void MainWindow::KeepReminderInPlace() {
    slidePlaces_.reset();
    if (!reminder_ || !reminder_->Hwnd() || !GlobalsBuilt()) return;
    RECT r;
    GetWindowRect(reminder_->Hwnd(), &r);
    const ReminderPlaces places = ReminderPlacesNow();
    const bool inView = Globals().slideDirection == 1;
    const int top = inView ? std::max<int>(r.top, places.goalTop) : places.hiddenTop;
    SetWindowPos(reminder_->Hwnd(), nullptr, places.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (inView && top > places.goalTop) SlideReminder(true);
}

} // namespace radar
