// The main window as the user sees it: caption, size, every control, the columns, timers, menu.
#include <windows.h>
#include <commctrl.h>

#include "app/program_globals.h"
#include "app/reminder_window.h"
#include "tests/app/main_window_design.h"
#include "tests/app/main_window_fixture.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/font.h"

namespace radar {
namespace {

using test::ExpectedControl;
using test::kExpected;
using test::MainWindowTest;

// Converts the child's screen rectangle to its parent's client coordinates; MapWindowPoints with a
// count of 2 treats the RECT as its two corner points.
RECT ChildPlace(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(MainWindowTest, WindowHasCaptionSizeFixedBorderAndTaskbarButton) {
    MainWindow& w = OpenWindow();
    EXPECT_EQ("青禾-包裹雷达 无限制测试版v1.1 圆通、韵达版", GetText(w.Hwnd()));
    RECT outer;
    GetWindowRect(w.Hwnd(), &outer);
    // Outer size, caption and borders included, at the design 1205 by 742 scaled for this dpi.
    EXPECT_EQ(Scale(1205), outer.right - outer.left);
    EXPECT_EQ(Scale(742), outer.bottom - outer.top);
    LONG style = GetWindowLongW(w.Hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the user cannot resize it";
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(w.IsShownInTaskbar());
    EXPECT_TRUE(GetWindowLongW(w.Hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    // The program's icon (this test carries the program's resources), held with the window.
    ASSERT_NE(nullptr, Globals().programIcon);
    // Both icon sizes must be the one handle kept in the globals, not one loaded per size.
    EXPECT_EQ(Globals().programIcon, reinterpret_cast<HICON>(SendMessageW(w.Hwnd(), WM_GETICON, ICON_BIG, 0)));
    EXPECT_EQ(Globals().programIcon, reinterpret_cast<HICON>(SendMessageW(w.Hwnd(), WM_GETICON, ICON_SMALL, 0)));
}

// The places below are scaled for this DPI; the program test runs them again at 144 dpi.
TEST(MainWindowDpi, IsTheScreenDpi) {
    char expected[16] = {};
    // Without RADAR_TEST_DPI the run is expected at 96 dpi; the variable's value goes through
    // atoi, so a value that is not a number expects 0.
    int dpi = GetEnvironmentVariableA("RADAR_TEST_DPI", expected, sizeof(expected)) ? atoi(expected) : 96;
    EXPECT_EQ(dpi, SystemDpi());
}

TEST_F(MainWindowTest, EveryControlHasItsKindPlaceTextAndFont) {
    MainWindow& w = OpenWindow();
    for (const ExpectedControl& e : kExpected) {
        // The id's number tags every failure inside the loop, since all rows share one test.
        SCOPED_TRACE(static_cast<int>(e.id));
        HWND c = w.Control(e.id);
        // An ASSERT here ends the whole test, so the controls after a missing one go unchecked.
        ASSERT_TRUE(IsWindow(c));
        EXPECT_EQ(w.Hwnd(), GetParent(c));
        wchar_t className[64];
        GetClassNameW(c, className, 64);
        EXPECT_STRCASEEQ(ToGbk(e.className).c_str(), ToGbk(className).c_str());
        RECT r = ChildPlace(c);
        // Place and size in the parent's client coordinates must be exactly the design values
        // scaled, with no room for rounding either way.
        EXPECT_EQ(Scale(e.x), r.left);
        EXPECT_EQ(Scale(e.y), r.top);
        EXPECT_EQ(Scale(e.width), r.right - r.left);
        EXPECT_EQ(Scale(e.height), r.bottom - r.top);
        // The feed's answer (here: none, so blank) replaces the latest version's design text as
        // soon as it comes; the design text is checked before any answer in the notice test.
        if (e.id != MainId::超级列表框1 && e.id != MainId::透明标签5) {
            EXPECT_EQ(e.text, GetText(c));
        }
        EXPECT_TRUE(IsWindowVisible(c));
        FontInfo font = WindowFontInfo(c);
        if (e.face) {
            EXPECT_EQ(e.face, font.face);
            // Unlike ExpectLaidOutAt, which lets a font shrink where its text would not fit, the
            // pixels here must be exactly the scaled design size.
            EXPECT_EQ(Scale(e.pixels), font.pixels);
            EXPECT_EQ(e.bold, font.bold);
        } else {
            // A null face means the system message font: only its face name, read from the current
            // non-client metrics, is compared, not its size or weight.
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof(metrics);
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
            EXPECT_EQ(ToGbk(metrics.lfMessageFont.lfFaceName), font.face);
        }
    }
}

TEST_F(MainWindowTest, EditBoxesHaveTheirStyles) {
    MainWindow& w = OpenWindow();
    LONG numbers = GetWindowLongW(w.Control(MainId::编辑框_单号), GWL_STYLE);
    // The numbers box takes several lines, Enter starts a new one and it scrolls vertically; the
    // interval box is one centred line.
    EXPECT_TRUE(numbers & ES_MULTILINE);
    EXPECT_TRUE(numbers & ES_WANTRETURN);
    EXPECT_TRUE(numbers & WS_VSCROLL);
    LONG interval = GetWindowLongW(w.Control(MainId::编辑框_自动查询), GWL_STYLE);
    EXPECT_FALSE(interval & ES_MULTILINE);
    EXPECT_TRUE(interval & ES_CENTER);
    // BS_TYPEMASK keeps only the button type bits, so other style bits such as visibility do not
    // affect the check.
    EXPECT_EQ(BS_AUTOCHECKBOX, GetWindowLongW(w.Control(MainId::选择框_自动查询), GWL_STYLE) & BS_TYPEMASK);
}

TEST_F(MainWindowTest, TableHasSevenColumns) {
    const auto& expected = test::kExpectedColumns;
    MainWindow& w = OpenWindow();
    HWND list = w.Control(MainId::超级列表框1);
    EXPECT_EQ(LVS_REPORT, GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK);
    HWND header = ListView_GetHeader(list);
    // ASSERT so the loop below never asks for a column the header lacks.
    ASSERT_EQ(7, Header_GetItemCount(header));
    for (int i = 0; i < 7; ++i) {
        wchar_t title[128] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = title;
        column.cchTextMax = 128;
        // LVM_GETCOLUMNW fills the wide title into the buffer; it returns FALSE for a missing
        // column, which ends the test.
        ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(expected[i].title, ToGbk(title)) << i;
        EXPECT_EQ(Scale(expected[i].width), column.cx) << i;
        // fmt may carry bits beyond alignment, so only the justify bits are compared.
        EXPECT_EQ(expected[i].format, column.fmt & LVCFMT_JUSTIFYMASK) << i;
    }
}

TEST_F(MainWindowTest, TransparentLabelsHaveTheirColours) {
    MainWindow& w = OpenWindow();
    EXPECT_EQ(RGB(0xFF, 0x50, 0x80), TransparentLabelColour(w.Control(MainId::透明标签6)));
    EXPECT_EQ(RGB(0xFF, 0, 0), TransparentLabelColour(w.Control(MainId::透明标签5)));
    EXPECT_EQ(RGB(0, 0, 0xFF), TransparentLabelColour(w.Control(MainId::透明标签3)));
    for (MainId id : {MainId::透明标签1, MainId::透明标签2, MainId::透明标签4})
        EXPECT_EQ(RGB(0, 0, 0), TransparentLabelColour(w.Control(id)));
}

// The plain labels sit on pale blue; the check box and edit boxes keep the system's colours.
TEST_F(MainWindowTest, PlainLabelsArePaleBlue) {
    MainWindow& w = OpenWindow();
    HDC dc = GetDC(w.Hwnd());
    for (MainId id : {MainId::标签_单号, MainId::标签_查询状态, MainId::标签1, MainId::标签4}) {
        // Sends WM_CTLCOLORSTATIC as a static control would when it paints, then reads the colour
        // of the returned brush through GetObjectW; a null return fails the ASSERT.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(w.Hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(w.Control(id))));
        LOGBRUSH lb{};
        ASSERT_TRUE(GetObjectW(brush, sizeof(lb), &lb));
        EXPECT_EQ(RGB(0xDE, 0xEE, 0xFF), lb.lbColor) << static_cast<int>(id);
    }
    ReleaseDC(w.Hwnd(), dc);
}

// The creation handler arms the auto query and the counters; the slide and spare timers wait.
TEST_F(MainWindowTest, CreationArmsAutoQueryTimersAndHotKey) {
    MainWindow& w = OpenWindow();
    EXPECT_EQ(BST_CHECKED, SendMessageW(w.Control(MainId::选择框_自动查询), BM_GETCHECK, 0, 0));
    EXPECT_EQ(1000u, w.Timer(MainTimer::时钟1).Period());
    EXPECT_EQ(1000u, w.Timer(MainTimer::时钟2).Period());
    EXPECT_EQ(0u, w.Timer(MainTimer::时钟3).Period());
    EXPECT_EQ(0u, w.Timer(MainTimer::时钟4).Period());
    EXPECT_EQ(1000u, w.Timer(MainTimer::时钟5).Period());
    EXPECT_EQ(33001, w.HotKeyId());
}

TEST_F(MainWindowTest, TrayMenuHasSevenEntries) {
    MainWindow& w = OpenWindow();
    HMENU menu = w.TrayMenu();
    ASSERT_EQ(7, GetMenuItemCount(menu));
    // nullptr marks a position that must be a separator, so entries and separators alternate.
    const char* texts[] = {"打开主面板", nullptr, "退出", nullptr, "使用说明", nullptr, "反馈给作者"};
    for (int i = 0; i < 7; ++i) {
        MENUITEMINFOW info{};
        wchar_t text[64] = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 64;
        // TRUE makes i a position, not a command id.
        ASSERT_TRUE(GetMenuItemInfoW(menu, i, TRUE, &info));
        if (texts[i]) {
            EXPECT_EQ(texts[i], ToGbk(text)) << i;
        } else {
            EXPECT_TRUE(info.fType & MFT_SEPARATOR) << i;
        }
    }
}

// The reminder waits right-aligned just below the screen, with its three controls.
TEST_F(MainWindowTest, ReminderWaitsBelowTheScreen) {
    MainWindow& w = OpenWindow();
    ASSERT_NE(nullptr, w.Reminder());
    HWND reminder = w.Reminder()->Hwnd();
    RECT r;
    GetWindowRect(reminder, &r);
    // Right edge at the screen width and top at the screen height: the window lies wholly below
    // the primary screen, against its right side.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), r.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), r.top);
    EXPECT_EQ(Scale(302), r.right - r.left);
    EXPECT_EQ(Scale(271), r.bottom - r.top);
    EXPECT_FALSE(GetWindowLongW(reminder, GWL_STYLE) & (WS_CAPTION | WS_BORDER));
    EXPECT_EQ("青禾包裹雷达提醒您", GetText(w.Reminder()->Control(ReminderId::标签1)));
    EXPECT_EQ("", GetText(w.Reminder()->Control(ReminderId::编辑框1)));
    // Each of the three controls is looked up by its ReminderId and checked by its text alone.
    EXPECT_EQ("关闭", GetText(w.Reminder()->Control(ReminderId::透明标签1)));
}

} // namespace
} // namespace radar
