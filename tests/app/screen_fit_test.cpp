// The main window, the guide and the reminder on common laptop screens, and the main window
// laid out and placed again when the dpi, the screen or the taskbar changes. Run by
// tests/app/screen_cases.sh once per screen, in a virtual display of that size whose window
// manager keeps a taskbar's strip free at the bottom, with the dpi set in the Wine prefix:
// RADAR_TEST_SCREEN=WIDTHxHEIGHT, RADAR_TEST_DPI and RADAR_TEST_TASKBAR (its height) name the case.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/guide_window.h"
#include "app/program_globals.h"
#include "app/reminder_window.h"
#include "tests/app/main_window_checks.h"
#include "tests/app/main_window_fixture.h"
#include "win/dpi.h"
#include "win/work_area.h"

namespace radar {
namespace {

using test::MainWindowTest;

struct ScreenCase {
    int width, height, dpi, taskbar;
    int layoutDpi; // the main window's
    Area main;     // its outer rectangle
};

// The taskbar is Windows' own height at each dpi: 40 pixels at 96.
const ScreenCase kCases[] = {
    {1920, 1080, 96, 40, 96, {50, 50, 1255, 792}},   // the design, where it always was
    {1920, 1080, 120, 50, 120, {50, 50, 1556, 978}}, // scaled by the dpi, still at its place
    {1920, 1080, 144, 60, 132, {50, 0, 1707, 1020}}, // 1808 x 1113 would not fit: as large as fits
    {1366, 768, 96, 40, 94, {50, 1, 1230, 728}},     // a little smaller, moved up
    {1280, 720, 96, 40, 88, {50, 0, 1155, 680}},     // smaller again
};

int EnvInt(const char* name) {
    char text[32] = {};
    return GetEnvironmentVariableA(name, text, sizeof(text)) ? atoi(text) : 0;
}

const ScreenCase* ThisCase() {
    char screen[32] = {};
    if (!GetEnvironmentVariableA("RADAR_TEST_SCREEN", screen, sizeof(screen))) return nullptr;
    const int dpi = EnvInt("RADAR_TEST_DPI");
    for (const ScreenCase& c : kCases) {
        if (std::to_string(c.width) + "x" + std::to_string(c.height) == screen && c.dpi == dpi) return &c;
    }
    return nullptr;
}

Area OuterOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return ToArea(r);
}

class ScreenFitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        screen_ = ThisCase();
        ASSERT_NE(nullptr, screen_) << "run by tests/app/screen_cases.sh, which names a case of the table";
    }
    const ScreenCase* screen_ = nullptr;
};

// The virtual display, the prefix's dpi and the window manager's strip are what the case says.
TEST_F(ScreenFitTest, TheScreenIsTheCase) {
    EXPECT_EQ(screen_->width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screen_->height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(screen_->dpi, SystemDpi());
    EXPECT_EQ(screen_->taskbar, EnvInt("RADAR_TEST_TASKBAR"));
    const MonitorAreas areas = PrimaryAreas();
    EXPECT_EQ((Area{0, 0, screen_->width, screen_->height}), areas.monitor);
    EXPECT_EQ((Area{0, 0, screen_->width, screen_->height - screen_->taskbar}), areas.work);
}

TEST_F(ScreenFitTest, MainWindowLiesInTheWorkAreaWithEveryControlVisibleAndReadable) {
    MainWindow& w = OpenWindow();
    const Area outer = OuterOf(w.Hwnd());
    EXPECT_TRUE(PrimaryAreas().work.Contains(outer));
    EXPECT_EQ(screen_->main, outer);
    EXPECT_EQ(screen_->layoutDpi, w.LayoutDpi());
    EXPECT_LE(w.LayoutDpi(), screen_->dpi) << "never larger than the screen's dpi";
    EXPECT_GE(w.LayoutDpi(), kSmallestLayoutDpi);
    test::ExpectLaidOutAt(w, w.LayoutDpi());
    test::ExpectControlsInsideClient(w);
    test::ExpectTextsNotClipped(w);
}

// The instructions window is as large as the screen allows above the taskbar.
TEST_F(ScreenFitTest, GuideFillsTheWorkArea) {
    MainWindow& w = OpenWindow();
    GuideWindow guide;
    ASSERT_TRUE(guide.Create(w.Hwnd()));
    const Area work{0, 0, screen_->width, screen_->height - screen_->taskbar};
    EXPECT_EQ(work, OuterOf(guide.Hwnd()));
    // And again when the screen or the taskbar changes.
    for (UINT message : {WM_DISPLAYCHANGE, WM_SETTINGCHANGE}) {
        SetWindowPos(guide.Hwnd(), nullptr, 100, 100, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(guide.Hwnd(), message, message == WM_SETTINGCHANGE ? SPI_SETWORKAREA : 32, 0);
        EXPECT_EQ(work, OuterOf(guide.Hwnd())) << message;
    }
}

// The reminder waits below the screen and slides up to 30 pixels above the taskbar.
TEST_F(ScreenFitTest, ReminderRisesAboveTheTaskbar) {
    MainWindow& w = OpenWindow();
    HWND reminder = w.Reminder()->Hwnd();
    const Area waiting = OuterOf(reminder);
    EXPECT_EQ(screen_->width, waiting.right);
    EXPECT_EQ(screen_->height, waiting.top);
    const int goal = screen_->height - screen_->taskbar - waiting.Height() - 30;
    w.SlideReminder(true);
    // One pixel a tick, driven here rather than waited for.
    for (int i = 0; i < screen_->height && OuterOf(reminder).top > goal; ++i)
        SendMessageW(w.Hwnd(), WM_TIMER, static_cast<WPARAM>(MainTimer::时钟3), 0);
    const Area shown = OuterOf(reminder);
    EXPECT_EQ(goal, shown.top);
    EXPECT_TRUE(PrimaryAreas().work.Contains(shown));
    SendMessageW(w.Hwnd(), WM_TIMER, static_cast<WPARAM>(MainTimer::时钟3), 0);
    EXPECT_EQ(goal, OuterOf(reminder).top) << "it stops at its goal";
    w.SlideReminder(false);
    for (int i = 0; i < screen_->height && OuterOf(reminder).top < screen_->height; ++i)
        SendMessageW(w.Hwnd(), WM_TIMER, static_cast<WPARAM>(MainTimer::时钟3), 0);
    EXPECT_EQ(waiting, OuterOf(reminder));
}

void SendDpiChange(HWND window, int dpi) {
    RECT suggested;
    GetWindowRect(window, &suggested);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// A larger dpi lays the window out at that dpi where it fits, as large as fits where it does not,
// and the screen's own dpi brings back the design exactly.
TEST_F(ScreenFitTest, DpiChangeLaysTheWindowOutAgainAsLargeAsFits) {
    MainWindow& w = OpenWindow();
    const Area work = PrimaryAreas().work;
    w.HistoryBalloon().Show(POINT{300, 300}, "9876543210");
    for (int dpi : {144, 192, 288, SystemDpi()}) {
        SCOPED_TRACE(dpi);
        SendDpiChange(w.Hwnd(), dpi);
        const int layoutDpi = w.LayoutDpi();
        const Area outer = OuterOf(w.Hwnd());
        EXPECT_TRUE(work.Contains(outer));
        EXPECT_EQ(ScaleForDpi(1205, layoutDpi), outer.Width());
        EXPECT_EQ(ScaleForDpi(742, layoutDpi), outer.Height());
        const bool fitsAtDpi = ScaleForDpi(1205, dpi) <= work.Width() && ScaleForDpi(742, dpi) <= work.Height();
        if (fitsAtDpi) {
            EXPECT_EQ(dpi, layoutDpi);
        } else {
            EXPECT_LT(layoutDpi, dpi);
            EXPECT_TRUE(ScaleForDpi(1205, layoutDpi + 1) > work.Width() ||
                        ScaleForDpi(742, layoutDpi + 1) > work.Height())
                << "the largest that fits";
        }
        if (work.Contains(Area{50, 50, 50 + outer.Width(), 50 + outer.Height()})) {
            EXPECT_EQ(50, outer.left);
            EXPECT_EQ(50, outer.top);
        }
        test::ExpectLaidOutAt(w, layoutDpi);
        test::ExpectControlsInsideClient(w);
        test::ExpectTextsNotClipped(w);
        // The history balloon follows the table's font, which the layout made anew.
        ASSERT_NE(nullptr, w.HistoryBalloon().Hwnd());
        EXPECT_EQ(WindowFontInfo(w.Control(MainId::超级列表框1)).pixels,
                  WindowFontInfo(w.HistoryBalloon().Hwnd()).pixels);
    }
    EXPECT_EQ(screen_->main, OuterOf(w.Hwnd())) << "back where it was at the screen's own dpi";
    w.HistoryBalloon().Hide();
}

// Moved away by the user, the window comes back to its place when the screen or the taskbar
// changes; other settings leave it where it is.
TEST_F(ScreenFitTest, WorkAreaOrDisplayChangePutsTheWindowBackInPlace) {
    MainWindow& w = OpenWindow();
    struct Case {
        const char* note;
        UINT message;
        WPARAM wParam;
        bool placed;
    };
    const Case cases[] = {
        {"taskbar moved or resized", WM_SETTINGCHANGE, SPI_SETWORKAREA, true},
        {"another setting", WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, false},
        {"screen resolution", WM_DISPLAYCHANGE, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        SetWindowPos(w.Hwnd(), nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(w.Hwnd(), c.message, c.wParam, 0);
        const Area outer = OuterOf(w.Hwnd());
        EXPECT_EQ(c.placed ? screen_->main.left : 400, outer.left);
        EXPECT_EQ(c.placed ? screen_->main.top : 300, outer.top);
        EXPECT_EQ(screen_->main.Width(), outer.Width());
    }
}

// The reminder waiting out of sight is put back below the screen's bottom, right-aligned with
// the work area, when the screen changes.
TEST_F(ScreenFitTest, DisplayChangePutsTheReminderBackBelowTheScreen) {
    MainWindow& w = OpenWindow();
    HWND reminder = w.Reminder()->Hwnd();
    const Area expected = OuterOf(reminder);
    EXPECT_EQ(screen_->width, expected.right);
    EXPECT_EQ(screen_->height, expected.top);
    SetWindowPos(reminder, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(w.Hwnd(), WM_DISPLAYCHANGE, 32, 0);
    EXPECT_EQ(expected, OuterOf(reminder));
}

// Hidden in the tray, the window is laid out for the new dpi and comes back laid out so.
TEST_F(ScreenFitTest, WindowInTheTrayComesBackPlacedForTheNewDpi) {
    MainWindow& w = OpenWindow();
    SendMessageW(w.Hwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(w.Hwnd()); }, 5000));
    SendDpiChange(w.Hwnd(), 144);
    EXPECT_FALSE(IsWindowVisible(w.Hwnd())) << "it stays in the tray";
    SendMessageW(w.Hwnd(), WM_COMMAND, kMenuOpenPanel, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(w.Hwnd()) && !IsIconic(w.Hwnd()); }, 5000));
    const int layoutDpi = w.LayoutDpi();
    const Area outer = OuterOf(w.Hwnd());
    EXPECT_EQ(ScaleForDpi(1205, layoutDpi), outer.Width());
    EXPECT_EQ(ScaleForDpi(742, layoutDpi), outer.Height());
    EXPECT_EQ(PlaceInWorkArea(50, 50, outer.Width(), outer.Height(), PrimaryAreas().work), outer);
    test::ExpectLaidOutAt(w, layoutDpi);
    SendDpiChange(w.Hwnd(), SystemDpi());
    EXPECT_EQ(screen_->main, OuterOf(w.Hwnd()));
}

} // namespace
} // namespace radar
