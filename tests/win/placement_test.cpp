// Where windows go on a work area and at which scale, checked in both builds.
#include "win/placement.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace radar;

namespace {

// The main window's design size at 96 dpi, used by the layout, fit and largest-fit tests.
constexpr int kMainWidth96 = 1205;
constexpr int kMainHeight96 = 742;

// Computes value × dpi / 96, rounds halves away from zero, and saturates at the int limits. For
// example, 2000000000 × 192 / 96 = 4e9 exceeds 2147483647, so the result is that maximum.
TEST(Placement, ScaleRoundsLikeMulDiv) {
    struct Case {
        int value96, dpi, expected;
    };
    const Case cases[] = {
        {1205, 96, 1205},  // the design itself
        {1205, 144, 1808}, // 1807.5: halves go up
        {742, 144, 1113},  // 1113.0
        {742, 94, 727},    // 726.5
        {-3, 144, -5},     // -4.5: halves of negatives go down, away from zero
        {-1, 120, -1},     // -1.25
        {-1, 48, -1},      // -0.5
        {1, 48, 1},        // 0.5
        {0, 144, 0},
        {14, 77, 11},                  // 11.2
        {2000000000, 192, 2147483647}, // saturates instead of wrapping
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ScaleForDpi(c.value96, c.dpi)) << c.value96 << " at " << c.dpi;
}

// Picks the largest dpi, up to the screen's own, at which both scaled sides fit the work area,
// with kSmallestLayoutDpi as the floor. For 1366×728 at 96 dpi, the height 742 is too tall. At 95,
// 742 × 95 / 96 ≈ 734.3 is still over 728, while at 94, 726.5 rounds to 727 and fits, so 94 is
// chosen.
TEST(Placement, MainWindowLayoutDpiOnCommonScreens) {
    struct Case {
        const char* note;
        int dpi, workWidth, workHeight, expected;
    };
    const Case cases[] = {
        {"1920x1080, 40 px taskbar, 100 %: fits", 96, 1920, 1040, 96},
        {"1920x1080, 50 px taskbar, 125 %: fits", 120, 1920, 1030, 120},
        {"1920x1080, 60 px taskbar, 150 %: 1020 rows", 144, 1920, 1020, 132},
        {"1366x768, 40 px taskbar, 100 %: a little smaller", 96, 1366, 728, 94},
        {"1280x720, 40 px taskbar, 100 %", 96, 1280, 680, 88},
        {"1024x768: the width decides", 96, 1024, 728, 81},
        {"exactly the design size", 96, 1205, 742, 96},
        {"one pixel short", 96, 1204, 742, 95},
        {"800x600: not below 80 %", 96, 800, 560, kSmallestLayoutDpi},
        {"2560x1440 at 200 %: the height decides", 192, 2560, 1400, 181},
        {"a 72 dpi screen is never enlarged", 72, 1920, 1040, 72},
        {"nor shrunk below its own 72 dpi", 72, 600, 400, 72},
        {"no work area at all", 96, 0, 0, kSmallestLayoutDpi},
        {"no dpi: taken as 96", 0, 1920, 1040, 96},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FittingLayoutDpi(kMainWidth96, kMainHeight96, c.dpi, c.workWidth, c.workHeight))
            << c.note;
}

// Over a range of screens: never above the screen's dpi, never below 80 % (unless the screen's
// own dpi is lower), fits whenever it is above that floor, and is the largest dpi that fits.
TEST(Placement, LayoutDpiIsTheLargestThatFits) {
    // The same fit rule the function must use: both rounded, scaled sides lie within the work
    // area.
    auto fits = [](int dpi, int w, int h) {
        return ScaleForDpi(kMainWidth96, dpi) <= w && ScaleForDpi(kMainHeight96, dpi) <= h;
    };
    // 72 lies below the floor, and 288 is well above every tested screen.
    for (int dpi : {72, 96, 120, 144, 168, 192, 288}) {
        // A screen whose own dpi is below the floor keeps that dpi, so the lower bound is the
        // smaller of the two.
        const int lowest = std::min(dpi, kSmallestLayoutDpi);
        // The odd strides of 37 and 29 reach many sizes, both fitting and not, without testing
        // every pixel.
        for (int w = 400; w <= 4000; w += 37) {
            for (int h = 300; h <= 2400; h += 29) {
                const int got = FittingLayoutDpi(kMainWidth96, kMainHeight96, dpi, w, h);
                ASSERT_LE(got, dpi) << dpi << " " << w << "x" << h;
                ASSERT_GE(got, lowest) << dpi << " " << w << "x" << h;
                // At the floor the window may still be too large, so a fit is required only above
                // it.
                if (got > lowest) {
                    ASSERT_TRUE(fits(got, w, h)) << dpi << " " << w << "x" << h;
                }
                // Maximality: one dpi more must not fit. This check is skipped when the screen's
                // own dpi caps the result.
                if (got < dpi) {
                    ASSERT_FALSE(fits(got + 1, w, h)) << dpi << " " << w << "x" << h;
                }
            }
        }
    }
}

// Area reads left, top, right, bottom. The window keeps its place if it fits, otherwise it moves
// left or up just far enough to end inside the work area, and never starts above or left of it. In
// "moved up", 728 − 727 puts the top at 1. A window larger than the work area is placed at the
// work area's top-left corner at full size.
TEST(Placement, WindowStaysAtItsDesignPlaceOrMovesAsLittleAsNeeded) {
    struct Case {
        const char* note;
        int left, top, width, height;
        Area work, expected;
    };
    const Case cases[] = {
        {"fits at its place", 50, 50, 1205, 742, {0, 0, 1920, 1040}, {50, 50, 1255, 792}},
        {"moved up", 50, 50, 1180, 727, {0, 0, 1366, 728}, {50, 1, 1230, 728}},
        {"moved left", 50, 50, 1900, 700, {0, 0, 1920, 1040}, {20, 50, 1920, 750}},
        {"exactly the work area", 50, 50, 1920, 1040, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
        {"larger: from the top left corner", 50, 50, 2000, 800, {0, 0, 1920, 728}, {0, 0, 2000, 800}},
        {"taskbar at the top, still fits", 50, 50, 1205, 742, {0, 40, 1920, 1080}, {50, 50, 1255, 792}},
        {"taskbar at the top, moved up to it", 50, 50, 1205, 1035, {0, 40, 1920, 1080}, {50, 45, 1255, 1080}},
        {"taskbar at the top, taller than the gap", 50, 50, 1205, 742, {0, 60, 1920, 1080}, {50, 60, 1255, 802}},
        {"taskbar on the left", 50, 50, 1205, 742, {60, 0, 1920, 1080}, {60, 50, 1265, 792}},
        {"a monitor left of the primary", -1230, 50, 1205, 742, {-1280, 0, 0, 984}, {-1230, 50, -25, 792}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PlaceInWorkArea(c.left, c.top, c.width, c.height, c.work)) << c.note;
}

TEST(Placement, MainWindowFitsItsMonitor) {
    struct Case {
        const char* note;
        int dpi;
        MonitorAreas areas;
        WindowFit expected;
    };
    const Case cases[] = {
        {"1920x1080 at 96 dpi: the design", 96, {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {96, {50, 50, 1255, 792}}},
        {"1920x1080 at 120 dpi: scaled, at its place",
         120,
         {{0, 0, 1920, 1080}, {0, 0, 1920, 1030}},
         {120, {50, 50, 1556, 978}}},
        {"1920x1080 at 144 dpi: as large as fits, at the top",
         144,
         {{0, 0, 1920, 1080}, {0, 0, 1920, 1020}},
         {132, {50, 0, 1707, 1020}}},
        {"1366x768 at 96 dpi", 96, {{0, 0, 1366, 768}, {0, 0, 1366, 728}}, {94, {50, 1, 1230, 728}}},
        {"1366x768 without taskbar: only moved up",
         96,
         {{0, 0, 1366, 768}, {0, 0, 1366, 768}},
         {96, {50, 26, 1255, 768}}},
        {"1280x720 at 96 dpi", 96, {{0, 0, 1280, 720}, {0, 0, 1280, 680}}, {88, {50, 0, 1155, 680}}},
        {"a second monitor: the design place is the monitor's own",
         96,
         {{1920, -200, 3200, 824}, {1920, -200, 3200, 824}},
         {96, {1970, -150, 3175, 592}}},
    };
    for (const Case& c : cases) {
        WindowFit got = FitDesignedWindow(50, 50, kMainWidth96, kMainHeight96, c.dpi, c.areas);
        EXPECT_EQ(c.expected.layoutDpi, got.layoutDpi) << c.note;
        EXPECT_EQ(c.expected.outer, got.outer) << c.note;
    }
}

// The requested place is ignored, and the result is always the work area.
TEST(Placement, MonitorSizedWindowFillsTheWorkArea) {
    struct Case {
        const char* note;
        MonitorAreas areas;
        Area expected;
    };
    const Case cases[] = {
        {"no taskbar: the whole screen", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {0, 0, 1920, 1080}},
        {"taskbar at the bottom", {{0, 0, 1366, 768}, {0, 0, 1366, 728}}, {0, 0, 1366, 728}},
        {"taskbar on the left", {{0, 0, 1920, 1080}, {60, 0, 1920, 1080}}, {60, 0, 1920, 1080}},
        {"taskbar at the top", {{0, 0, 1920, 1080}, {0, 40, 1920, 1080}}, {0, 40, 1920, 1080}},
        {"a second monitor", {{1920, 0, 3200, 1024}, {1920, 0, 3200, 984}}, {1920, 0, 3200, 984}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FitMonitorSizedWindow(50, 50, c.areas)) << c.note;
}

// With a width of 302, a height of 271 and a gap of 30, left = work right − 302, goalTop = work
// bottom − 271 − 30, and hiddenTop = the monitor's bottom. In the last row, 280 − 301 = −21 lies
// above the work top, so goalTop is raised to 20.
TEST(Placement, ReminderSitsAboveTheTaskbarAndWaitsBelowTheScreen) {
    struct Case {
        const char* note;
        MonitorAreas areas;
        ReminderPlaces expected;
    };
    const Case cases[] = {
        {"no taskbar: 30 px above the screen's bottom", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {1618, 779, 1080}},
        {"taskbar at the bottom: 30 px above it", {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {1618, 739, 1080}},
        {"taskbar on the right: left of it", {{0, 0, 1920, 1080}, {0, 0, 1860, 1080}}, {1558, 779, 1080}},
        {"taskbar at the top", {{0, 0, 1920, 1080}, {0, 40, 1920, 1080}}, {1618, 779, 1080}},
        {"taskbar on the left", {{0, 0, 1920, 1080}, {60, 0, 1920, 1080}}, {1618, 779, 1080}},
        {"a work area lower than the reminder", {{0, 0, 800, 300}, {0, 20, 800, 280}}, {498, 20, 300}},
    };
    for (const Case& c : cases) {
        ReminderPlaces got = ReminderPlacesOn(c.areas, 302, 271, 30);
        EXPECT_EQ(c.expected.left, got.left) << c.note;
        EXPECT_EQ(c.expected.goalTop, got.goalTop) << c.note;
        EXPECT_EQ(c.expected.hiddenTop, got.hiddenTop) << c.note;
    }
}

} // namespace
