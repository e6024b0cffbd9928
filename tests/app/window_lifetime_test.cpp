// Where the reminder lives and how the program's windows go: the reminder belongs to no window
// (Windows hides an owned window while its owner is minimised, and the main window is minimised
// on its way to the tray), it is made below the screen, and every window class destroys its
// window while the fonts and pictures of its controls are still there.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/guide_window.h"
#include "app/program_globals.h"
#include "app/reminder_window.h"
#include "tests/app/main_window_fixture.h"

namespace radar {
namespace {

using test::MainWindowTest;

// Records where each reminder window is made, from the creation itself.
RECT g_reminderCreatedAt{};
HWND g_reminderCreatedOwner = reinterpret_cast<HWND>(-1);
int g_remindersCreated = 0;

LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& cs = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        wchar_t className[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), className, 64);
        if (lstrcmpW(className, kReminderWindowClass) == 0) {
            g_reminderCreatedAt = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
            g_reminderCreatedOwner = cs.hwndParent;
            ++g_remindersCreated;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MainWindowTest, ReminderIsMadeBelowTheScreenOwnedByNoWindow) {
    g_remindersCreated = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    MainWindow& w = OpenWindow();
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(1, g_remindersCreated);
    EXPECT_EQ(nullptr, g_reminderCreatedOwner);
    const int width = g_reminderCreatedAt.right - g_reminderCreatedAt.left;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) - width, g_reminderCreatedAt.left) << "right-aligned from the start";
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), g_reminderCreatedAt.top) << "below the screen from the start";

    HWND reminder = w.Reminder()->Hwnd();
    EXPECT_EQ(nullptr, GetWindow(reminder, GW_OWNER));
    const LONG_PTR ex = GetWindowLongPtrW(reminder, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "no taskbar button";
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
}

// The deciding property on Windows is the missing owner (checked above): Wine does not hide
// owned popups with their owner. Here the rest of the way: with the main window minimised and
// hidden in the tray, the reminder is still shown, topmost, and slides up.
TEST_F(MainWindowTest, ReminderStaysShownWhileTheMainWindowIsInTheTray) {
    MainWindow& w = OpenWindow();
    HWND reminder = w.Reminder()->Hwnd();
    SendMessageW(w.Hwnd(), WM_CLOSE, 0, 0); // minimised, then hidden into the tray
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(w.Hwnd()); }, 5000));
    EXPECT_TRUE(IsIconic(w.Hwnd()));
    EXPECT_TRUE(IsWindowVisible(reminder));
    EXPECT_TRUE(GetWindowLongPtrW(reminder, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT before;
    GetWindowRect(reminder, &before);
    w.SlideReminder(true);
    for (int i = 0; i < 5; ++i)
        SendMessageW(w.Hwnd(), WM_TIMER, static_cast<WPARAM>(MainTimer::时钟3), 0);
    RECT after;
    GetWindowRect(reminder, &after);
    EXPECT_EQ(before.top - 5, after.top);
    EXPECT_TRUE(IsWindowVisible(reminder));
}

// A control checks, as it is destroyed, that the GDI object it draws with still exists.
LRESULT CALLBACK CheckObjectAtDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data) {
    if (message == WM_DESTROY) {
        auto* check = reinterpret_cast<std::pair<HGDIOBJ, bool>*>(data);
        check->second = GetObjectType(check->first) != 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, CheckObjectAtDestroy, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST(WindowTeardown, ReminderControlsGoBeforeTheirFonts) {
    auto reminder = std::make_unique<ReminderWindow>();
    ASSERT_TRUE(reminder->Create());
    std::vector<std::pair<HGDIOBJ, bool>> checks;
    checks.reserve(3);
    for (ReminderId id : {ReminderId::标签1, ReminderId::编辑框1, ReminderId::透明标签1}) {
        HWND control = reminder->Control(id);
        checks.emplace_back(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), false);
        ASSERT_NE(nullptr, checks.back().first);
        SetWindowSubclass(control, CheckObjectAtDestroy, 1, reinterpret_cast<DWORD_PTR>(&checks.back()));
    }
    reminder.reset();
    for (const auto& check : checks)
        EXPECT_TRUE(check.second) << "a font was deleted before the control that uses it";
    for (const auto& check : checks)
        EXPECT_EQ(0u, static_cast<unsigned>(GetObjectType(check.first))) << "and freed after it";
}

TEST(WindowTeardown, GuidePictureBoxGoesBeforeItsPicture) {
    StartProgramServices();
    auto guide = std::make_unique<GuideWindow>();
    ASSERT_TRUE(guide->Create(nullptr));
    std::pair<HGDIOBJ, bool> check{guide->Picture(), false};
    ASSERT_NE(nullptr, check.first);
    SetWindowSubclass(guide->图片框1(), CheckObjectAtDestroy, 1, reinterpret_cast<DWORD_PTR>(&check));
    guide.reset();
    EXPECT_TRUE(check.second) << "the picture was deleted before the box that draws it";
    EXPECT_EQ(0u, static_cast<unsigned>(GetObjectType(check.first)));
}

} // namespace
} // namespace radar
