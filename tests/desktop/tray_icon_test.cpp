/*
 * Checks the tray icon's window hooking, its notification record and the helpers beside it against
 * real windows. Each fixture test makes an owner window whose procedure, OwnerProc, logs every
 * message into g_ownerSaw, while Routine logs each code the tray hands it into g_routineGot.
 * Comparing the two logs shows whether SetCallback's flag makes the tray take tray and taskbar
 * messages or let them through to the owner. The tests always call AddIcon, then SetCallback, then
 * send messages, because SetCallback before an icon changes nothing. Standalone tests cover
 * reading images from .ico bytes, clipping GBK text to a byte budget and the trim timer's period.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "assets/assets.h"
#include "desktop/tray_icon.h"
#include "desktop/trim_timer.h"
#include "tests/support/test_window.h"
#include "win/code_page.h"

namespace radar {
namespace {

// An owner window whose own procedure records what reaches it.
std::vector<UINT> g_ownerSaw;
// Codes in the order the tray passed them to Routine; tests compare the whole sequence, so order
// matters.
std::vector<int32_t> g_routineGot;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_ownerSaw.push_back(message);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Routine(int32_t code) {
    g_routineGot.push_back(code);
}

bool Saw(UINT message) {
    for (UINT m : g_ownerSaw)
        if (m == message) return true;
    return false;
}

class TrayIconTest : public ::testing::Test {
protected:
    // The logs are cleared after the window exists, so the messages sent while it is created are
    // not counted.
    void SetUp() override {
        owner_ = test::MakeTestWindow(L"TrayOwnerForTest", OwnerProc, WS_OVERLAPPED);
        g_ownerSaw.clear();
        g_routineGot.clear();
    }
    // Some tests destroy the owner themselves, so the handle is checked before destroying it.
    void TearDown() override {
        if (IsWindow(owner_)) DestroyWindow(owner_);
    }
    HWND owner_ = nullptr;
    TrayIcon tray_;
};

TEST_F(TrayIconTest, RoutineTakesCallbackAndTaskbarMessagesAndHearsOfDestroy) {
    tray_.AddIcon(owner_, ProgramIconBytes(), true, "青禾包裹雷达无限制版！");
    tray_.SetCallback(Routine, true);
    // wParam 1 matches the icon's uID, and lParam carries the mouse message.
    SendMessageW(owner_, kTrayCallbackMessage, 1, WM_LBUTTONUP);
    SendMessageW(owner_, kTrayCallbackMessage, 1, WM_RBUTTONUP);
    SendMessageW(owner_, tray_.TaskbarCreatedMessage(), 0, 0);
    // The routine gets the lParam of each tray message: WM_LBUTTONUP is 514 and WM_RBUTTONUP is
    // 517, followed by the tray's own code for the taskbar message.
    EXPECT_EQ((std::vector<int32_t>{514, 517, kTrayTaskbarCreated}), g_routineGot);
    // With the flag true the tray takes these messages, and the owner's procedure never sees them.
    EXPECT_FALSE(Saw(kTrayCallbackMessage));
    EXPECT_FALSE(Saw(tray_.TaskbarCreatedMessage()));
    DestroyWindow(owner_);
    // Destruction is the last code the routine gets, yet WM_DESTROY still reaches the owner.
    EXPECT_EQ(kTrayOwnerDestroyed, g_routineGot.back());
    EXPECT_TRUE(Saw(WM_DESTROY)) << "the owner still sees its own destruction";
}

TEST_F(TrayIconTest, WithoutRoutineMessagesReachTheOwner) {
    tray_.AddIcon(owner_, ProgramIconBytes(), true, "tip");
    // With the flag false the routine is kept but not hooked in, so both messages reach the owner
    // unchanged.
    tray_.SetCallback(Routine, false);
    SendMessageW(owner_, kTrayCallbackMessage, 1, WM_LBUTTONUP);
    SendMessageW(owner_, tray_.TaskbarCreatedMessage(), 0, 0);
    EXPECT_TRUE(g_routineGot.empty());
    EXPECT_TRUE(Saw(kTrayCallbackMessage));
    EXPECT_TRUE(Saw(tray_.TaskbarCreatedMessage()));
}

TEST_F(TrayIconTest, RemoveIconGivesTheOwnerItsProcedureBack) {
    tray_.AddIcon(owner_, ProgramIconBytes(), true, "tip");
    tray_.SetCallback(Routine, true);
    // While hooked, the owner's window procedure is not OwnerProc.
    ASSERT_NE(reinterpret_cast<LONG_PTR>(OwnerProc), GetWindowLongPtrW(owner_, GWLP_WNDPROC));
    tray_.RemoveIcon();
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(OwnerProc), GetWindowLongPtrW(owner_, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, tray_.Owner());
    SendMessageW(owner_, kTrayCallbackMessage, 1, WM_LBUTTONUP);
    EXPECT_TRUE(g_routineGot.empty());
    EXPECT_TRUE(Saw(kTrayCallbackMessage));
}

TEST_F(TrayIconTest, AddIconNeedsAWindowAndSetCallbackNeedsAnIcon) {
    tray_.SetCallback(Routine, true); // before AddIcon: nothing
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(OwnerProc), GetWindowLongPtrW(owner_, GWLP_WNDPROC));
    // The handle of a destroyed window, which AddIcon must refuse.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(tray_.AddIcon(gone, ProgramIconBytes(), true, "tip"));
    EXPECT_EQ(nullptr, tray_.Owner());
    // A cbSize of 0 shows the record was never filled in.
    EXPECT_EQ(0u, tray_.Record().cbSize) << "nothing changes";
}

TEST_F(TrayIconTest, RecordFieldsForIconTipAndBalloon) {
    tray_.AddIcon(owner_, ProgramIconBytes(), true, "青禾包裹雷达无限制版！");
    const NOTIFYICONDATAW& r = tray_.Record();
    EXPECT_EQ(owner_, r.hWnd);
    EXPECT_EQ(1u, r.uID);
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), r.uFlags);
    EXPECT_EQ(kTrayCallbackMessage, r.uCallbackMessage);
    EXPECT_EQ("青禾包裹雷达无限制版！", ToGbk(r.szTip));
    HICON icon = r.hIcon;
    ASSERT_NE(nullptr, icon);
    tray_.ShowBalloon("提示：", "青禾包裹雷达启动成功，感谢您的使用！", kBalloonInformation);
    // After a balloon the flags hold only NIF_INFO, while the tip and icon fields keep their
    // values.
    EXPECT_EQ(static_cast<UINT>(NIF_INFO), r.uFlags);
    EXPECT_EQ("提示：", ToGbk(r.szInfoTitle));
    EXPECT_EQ("青禾包裹雷达启动成功，感谢您的使用！", ToGbk(r.szInfo));
    EXPECT_EQ("青禾包裹雷达无限制版！", ToGbk(r.szTip)) << "a balloon leaves the tip";
    EXPECT_EQ(icon, r.hIcon) << "and the icon";
    EXPECT_FALSE(tray_.ChangeIcon(std::string_view("not an icon")));
    EXPECT_EQ(icon, r.hIcon) << "no icon from bad bytes: nothing changes";
}

TEST(IconFromIcoBytes, FirstImageIsTheLargeOneAndBadBytesGiveNoIcon) {
    int32_t w = 0, h = 0;
    HICON icon = TrayIcon::IconFromIcoBytes(ProgramIconBytes(), 0, &w, &h);
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(128, w);
    EXPECT_EQ(128, h);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(128, bm.bmWidth);
    // GetIconInfo makes copies of both bitmaps, which the caller must delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    w = h = 0;
    icon = TrayIcon::IconFromIcoBytes(ProgramIconBytes(), 4, &w, &h);
    EXPECT_NE(nullptr, icon);
    EXPECT_EQ(16, w);
    DestroyIcon(icon);
    // Index 4 is the last image that loads and index 5 gives no icon, so the directory holds five
    // entries.
    EXPECT_EQ(nullptr, TrayIcon::IconFromIcoBytes(ProgramIconBytes(), 5, &w, &h)) << "past the directory";
    EXPECT_EQ(nullptr, TrayIcon::IconFromIcoBytes(ProgramIconBytes().substr(0, 2000), 0, &w, &h)) << "cut short";
    EXPECT_EQ(nullptr, TrayIcon::IconFromIcoBytes({}, 0, &w, &h));
}

TEST(ClipToBytes, KeepsWholeGbkCharacters) {
    struct Case {
        std::string text;
        size_t limit;
        std::string expected;
    } cases[] = {
        {"青禾包裹雷达无限制版！", 127, "青禾包裹雷达无限制版！"},
        {"青禾包裹", 5, "青禾"}, // the fifth byte would split 包
        {"ab青", 3, "ab"},
        {"abc", 3, "abc"},
        {"", 10, ""},
    };
    // Each of these characters takes two bytes in GBK. For "青禾包裹" with a limit of 5, the fifth
    // byte would start 包, so the clip stops at byte 4.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ClipToBytes(c.text, c.limit)) << c.limit;
}

TEST(TrimTimer, PeriodRule) {
    // In these cases the given period is kept only when the flag is set and it is at least 1000;
    // otherwise it becomes 3000.
    EXPECT_EQ(3000, TrimTimerPeriod(999, true));
    EXPECT_EQ(3000, TrimTimerPeriod(1000, false));
    EXPECT_EQ(1000, TrimTimerPeriod(1000, true));
    EXPECT_EQ(5000, TrimTimerPeriod(5000, true));
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // On a live window the start gives a nonzero timer id.
    EXPECT_NE(0u, StartTrimTimer(window, 1000, true));
    DestroyWindow(window);
}

} // namespace
} // namespace radar
