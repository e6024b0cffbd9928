#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <string>
#include <cstdlib>
#include <thread>

#include "gdiplus/plus_startup.h"
#include "msgbox/button_family.h"
#include "msgbox/dialog_skin.h"
#include "msgbox/skin_engine.h"
#include "msgbox/skin_paint.h"
#include "msgbox/skinned_message_box.h"
#include "msgbox/static_family.h"
#include "tests/msgbox/box_inspection.h"
#include "tests/support/loop_callback.h"
#include "tests/support/message_box_answerer.h"
#include "win/message_pump.h"

namespace radar {
namespace {

using test::BoxAlpha;
using test::Click;
using test::HasProp;
using test::ShowAndInspect;
using test::SurfacePixel;

class SkinnedDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(0, StartGdiPlus().status);
        SetSkinEngineDefaults();
    }
};

int Red(COLORREF c) {
    return GetRValue(c);
}
int Green(COLORREF c) {
    return GetGValue(c);
}
int Blue(COLORREF c) {
    return GetBValue(c);
}
int Grey(COLORREF c) {
    return (Red(c) + Green(c) + Blue(c)) / 3;
}
SIZE WindowSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}
HWND TextStatic(HWND box) {
    return GetDlgItem(box, 0xFFFF);
}
HWND IconStatic(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (SendMessageW(child, STM_GETICON, 0, 0)) return child;
    return nullptr;
}

// The size the system gives the same box, shown without the skin.
SIZE PlainBoxSize(const std::wstring& text) {
    SIZE size{};
    test::LoopCallback callback(20, [&] {
        HWND box = test::ThreadBox(GetCurrentThreadId());
        if (!box) return false;
        size = WindowSize(box);
        RECT r{};
        GetWindowRect(GetDlgItem(box, 0xFFFF), &r);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    MessageBoxExW(nullptr, text.c_str(), L"提示：", MB_OK | MB_ICONINFORMATION, 0);
    return size;
}

// The box is caught, widened by 6, rounded, layered at alpha 240, marked with the engine's
// properties, and its OK button is owner-drawn and still ends it with OK.
TEST_F(SkinnedDialog, RestylesTheBoxAndKeepsItsAnswer) {
    const SIZE plain = PlainBoxSize(L"请输入订单号后再进行查询！");
    int clicked = ShowAndInspect(
        "请输入订单号后再进行查询！", kBoxInformation,
        [&](HWND box) {
            const SIZE size = WindowSize(box);
            EXPECT_EQ(plain.cx + 6, size.cx);
            EXPECT_EQ(plain.cy, size.cy);
            EXPECT_EQ(240, BoxAlpha(box));
            EXPECT_TRUE(GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_LAYERED);
            EXPECT_TRUE(GetWindowLongPtrW(box, GWL_STYLE) & WS_SYSMENU);
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            ASSERT_NE(ERROR, GetWindowRgn(box, region));
            EXPECT_FALSE(PtInRegion(region, 0, 0)); // the corners are cut off
            EXPECT_FALSE(PtInRegion(region, size.cx - 1, 0));
            EXPECT_FALSE(PtInRegion(region, 0, size.cy - 1));
            EXPECT_FALSE(PtInRegion(region, size.cx - 1, size.cy - 1));
            EXPECT_TRUE(PtInRegion(region, 3, 0));
            EXPECT_TRUE(PtInRegion(region, size.cx / 2, size.cy / 2));
            EXPECT_TRUE(PtInRegion(region, size.cx - 1, size.cy / 2));
            DeleteObject(region);

            EXPECT_TRUE(HasProp(box, prop::kPreviousProc));
            EXPECT_EQ(DialogList().NumberOf(box), IntProp(box, prop::kNumber));
            EXPECT_EQ(1, IntProp(box, prop::kNumber));
            HWND ok = GetDlgItem(box, IDOK);
            ASSERT_TRUE(ok);
            EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(ok, GWL_STYLE) & 0xF);
            for (HWND control : {ok, TextStatic(box), IconStatic(box)}) {
                ASSERT_TRUE(control);
                EXPECT_TRUE(HasProp(control, prop::kPreviousProc));
                EXPECT_EQ(1, IntProp(control, prop::kDialogNumber));
                EXPECT_GE(IntProp(control, prop::kNumber), 1);
            }
            ButtonRecord record;
            ASSERT_TRUE(FindButton(ok, record));
            EXPECT_EQ("确定", record.text);
            EXPECT_FALSE(record.font.name.empty());
            EXPECT_FALSE(DialogHookInstalled()); // gone at WM_ACTIVATE
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
    EXPECT_EQ(kBoxResultOk, clicked);
    EXPECT_EQ(0, DialogList().Count());
}

// What the box is like right after the skin took it at its activation (a hook installed
// before the call runs after the skin's own).
struct AtActivation {
    HWND box = nullptr;
    int alpha = -1;
    bool layered = false;
    bool subclassed = false;
};
AtActivation* g_atActivation = nullptr;
LRESULT CALLBACK SeeActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && g_atActivation && !g_atActivation->box) {
        auto box = reinterpret_cast<HWND>(wParam);
        g_atActivation->box = box;
        BYTE alpha = 0;
        DWORD flags = 0;
        COLORREF key = 0;
        if (GetLayeredWindowAttributes(box, &key, &alpha, &flags) && (flags & LWA_ALPHA)) g_atActivation->alpha = alpha;
        g_atActivation->layered = (GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        g_atActivation->subclassed = HasProp(box, prop::kPreviousProc);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The box is layered and invisible (alpha 0) from its activation until its first paint.
TEST_F(SkinnedDialog, InvisibleUntilItsFirstPaint) {
    AtActivation seen;
    g_atActivation = &seen;
    HHOOK hook = SetWindowsHookExW(WH_CBT, SeeActivation, nullptr, GetCurrentThreadId());
    test::MessageBoxAnswerer answerer(IDOK);
    EXPECT_EQ(kBoxResultOk, SkinnedMessageBox(nullptr, "淡入", kBoxInformation, "提示："));
    UnhookWindowsHookEx(hook);
    g_atActivation = nullptr;
    ASSERT_TRUE(seen.box);
    EXPECT_TRUE(seen.layered);
    EXPECT_EQ(0, seen.alpha);
    EXPECT_TRUE(seen.subclassed);
}

// The text static is 6 pixels wider than the system made it.
TEST_F(SkinnedDialog, WidensTheTextStatic) {
    int plainWidth = 0;
    {
        test::LoopCallback callback(20, [&] {
            HWND box = test::ThreadBox(GetCurrentThreadId());
            if (!box) return false;
            RECT r{};
            GetWindowRect(TextStatic(box), &r);
            plainWidth = r.right - r.left;
            PostMessageW(box, WM_COMMAND, IDYES, 0);
            return true;
        });
        MessageBoxExW(nullptr, L"确定要开启自动查询吗？", L"询问：", MB_YESNO | MB_ICONQUESTION, 0);
    }
    ShowAndInspect(
        "确定要开启自动查询吗？", kBoxQuestion,
        [&](HWND box) {
            RECT r{};
            GetWindowRect(TextStatic(box), &r);
            EXPECT_EQ(plainWidth + 6, r.right - r.left);
        },
        [](HWND box) { Click(GetDlgItem(box, IDNO)); });
}

// Yes and No come back as 5 and 6 through real clicks on the owner-drawn buttons.
TEST_F(SkinnedDialog, YesAndNoByClicks) {
    const struct { int button, result; } cases[] = {{IDYES, 5}, {IDNO, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(c.result, ShowAndInspect(
                                "确定要开启自动查询吗？", kBoxQuestion, [](HWND) {},
                                [&](HWND box) { Click(GetDlgItem(box, c.button)); }));
}

// A double click on a button is swallowed: the button is not pressed again and the box stays.
TEST_F(SkinnedDialog, DoubleClickIsNotASecondClick) {
    int result = ShowAndInspect(
        "双击", MB_OKCANCEL,
        [](HWND box) {
            HWND ok = GetDlgItem(box, IDOK);
            EXPECT_EQ(0, SendMessageW(ok, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5)));
            SendMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            EXPECT_EQ(0, SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED);
            ProcessPendingMessages();
            EXPECT_TRUE(IsWindowVisible(box));
        },
        [](HWND box) { Click(GetDlgItem(box, IDCANCEL)); });
    EXPECT_EQ(1, result); // the cancel that followed, not an OK from the double click
}

// The dialog manager's restyling of the default button keeps it owner-drawn.
TEST_F(SkinnedDialog, DefaultButtonStaysOwnerDrawn) {
    ShowAndInspect(
        "默认按钮", MB_OKCANCEL,
        [](HWND box) {
            HWND ok = GetDlgItem(box, IDOK);
            SendMessageW(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(ok, GWL_STYLE) & 0xF);
            SendMessageW(box, DM_SETDEFID, IDCANCEL, 0);
            EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(GetDlgItem(box, IDCANCEL), GWL_STYLE) & 0xF);
            EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(ok, GWL_STYLE) & 0xF);
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
}

// Hit testing in screen coordinates: the close button, the client area and the caption.
TEST_F(SkinnedDialog, HitTestTable) {
    ShowAndInspect(
        "命中测试", kBoxInformation,
        [](HWND box) {
            RECT w{};
            GetWindowRect(box, &w);
            const int width = w.right - w.left;
            const struct {
                int x, y; // window coordinates
                LRESULT code;
                const char* why;
            } cases[] = {
                {width - 35, 4, HTCLOSE, "first column and row of the close button"},
                {width - 6, 20, HTCLOSE, "last column and row"},
                {width - 36, 10, HTCAPTION, "the strip's edge column"},
                {width - 5, 10, HTCAPTION, "right - 5"},
                {width - 20, 3, HTCAPTION, "row 3"},
                {width - 20, 21, HTCAPTION, "row 21"},
                {10, 10, HTCAPTION, "caption, left"},
                {10, 25, HTCAPTION, "the band's last row"},
                {10, 26, HTCLIENT, "below the band"},
                {width - 1, 60, HTCLIENT, "right edge, no sizing border"},
            };
            for (const auto& c : cases)
                EXPECT_EQ(c.code, SendMessageW(box, WM_NCHITTEST, 0, MAKELPARAM(w.left + c.x, w.top + c.y))) << c.why;
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
}

// Moving over the close button draws it hot once; moving away draws it resting once.
TEST_F(SkinnedDialog, CloseButtonLightsUpOnce) {
    ShowAndInspect(
        "关闭按钮", kBoxInformation,
        [](HWND box) {
            const int x = WindowSize(box).cx - 36;
            const int px = x + 7, py = 12; // inside the glow, beside the X
            const COLORREF resting = SurfacePixel(box, px, py);
            EXPECT_EQ(0, SendMessageW(box, WM_NCMOUSEMOVE, HTCLOSE, 0));
            const COLORREF hot = SurfacePixel(box, px, py);
            EXPECT_GT(Red(hot), Blue(hot) + 40) << std::hex << hot;
            EXPECT_LT(Red(resting), Blue(resting) + 10) << std::hex << resting;
            // Marked, moved within: not drawn again.
            SetPixel(DialogSurface(box), px, py, RGB(0, 255, 0));
            SendMessageW(box, WM_NCMOUSEMOVE, HTCLOSE, 0);
            EXPECT_EQ(RGB(0, 255, 0), SurfacePixel(box, px, py));
            // Out: the resting look, once.
            SendMessageW(box, WM_NCMOUSEMOVE, HTCAPTION, 0);
            const COLORREF after = SurfacePixel(box, px, py);
            EXPECT_NEAR(Grey(resting), Grey(after), 3);
            EXPECT_LT(Red(after), Blue(after) + 10);
            // Leaving the frame straight into a control (no move over the frame) also puts
            // the resting look back.
            SendMessageW(box, WM_NCMOUSEMOVE, HTCLOSE, 0);
            EXPECT_GT(Red(SurfacePixel(box, px, py)), Blue(SurfacePixel(box, px, py)) + 40);
            SendMessageW(box, WM_NCMOUSELEAVE, 0, 0);
            EXPECT_NEAR(Grey(resting), Grey(SurfacePixel(box, px, py)), 3);
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
}

// A press on the close button does nothing; the release closes the box, which answers as
// the system answers a close request (Cancel here).
TEST_F(SkinnedDialog, ReleaseOnCloseButtonCloses) {
    int result = ShowAndInspect(
        "关闭", MB_OKCANCEL, [](HWND) {},
        [](HWND box) {
            EXPECT_EQ(0, SendMessageW(box, WM_NCLBUTTONDOWN, HTCLOSE, 0));
            ProcessPendingMessages();
            EXPECT_TRUE(IsWindowVisible(box));
            EXPECT_EQ(0, SendMessageW(box, WM_NCLBUTTONUP, HTCLOSE, 0));
        });
    EXPECT_EQ(IDCANCEL - 1, result);
}

// The hook goes at the box's activation: a dialog shown afterwards on the thread is plain.
TEST_F(SkinnedDialog, HookIsRemovedAtActivation) {
    ShowAndInspect(
        "外层", kBoxInformation,
        [](HWND) {
            EXPECT_FALSE(DialogHookInstalled());
            bool inner = false;
            test::LoopCallback callback(20, [&] {
                HWND plain = nullptr;
                for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
                    wchar_t title[16] = {};
                    GetWindowTextW(w, title, 16);
                    if (lstrcmpW(title, L"内层") == 0) plain = w;
                }
                if (!plain) return false;
                inner = true;
                EXPECT_FALSE(HasProp(plain, prop::kPreviousProc));
                EXPECT_EQ(0, GetWindowLongPtrW(plain, GWL_EXSTYLE) & WS_EX_LAYERED);
                PostMessageW(plain, WM_COMMAND, IDOK, 0);
                return true;
            });
            MessageBoxExW(nullptr, L"普通", L"内层", MB_OK, 0);
            EXPECT_TRUE(inner);
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
}

// The dialog's own WM_SETFOCUS shrinks it toward its centre in ten steps of a tenth of its
// size, fading it out through UpdateLayeredWindow, and releases the two DCs it used.
TEST_F(SkinnedDialog, FocusToTheDialogShrinksItAway) {
    ShowAndInspect(
        "缩小", kBoxInformation,
        [](HWND box) {
            RECT before{};
            GetWindowRect(box, &before);
            const int w = before.right - before.left, h = before.bottom - before.top;
            const int dx = w / 10, dy = h / 10;
            const size_t dcs = MemoryDcCount();
            SendMessageW(box, WM_SETFOCUS, 0, 0);
            // A step that would leave no width or height is refused by the system: the box
            // stays at the last step that had a size.
            int steps = 10;
            while (w - steps * dx <= 0 || h - steps * dy <= 0)
                --steps;
            RECT after{};
            GetWindowRect(box, &after);
            EXPECT_EQ(w - steps * dx, after.right - after.left);
            EXPECT_EQ(h - steps * dy, after.bottom - after.top);
            EXPECT_EQ(before.left + steps * (dx / 2), after.left);
            EXPECT_EQ(before.top + steps * (dy / 2), after.top);
            EXPECT_EQ(dcs, MemoryDcCount());
        },
        [](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); });
}

// A second box shown while the first is open on the same thread is skinned too: each call
// installs the hook again.
TEST_F(SkinnedDialog, SecondBoxWhileTheFirstIsOpen) {
    ShowAndInspect(
        "第一个", kBoxInformation,
        [](HWND first) {
            bool seen = false;
            const int inner = ShowAndInspect(
                "第二个", MB_OKCANCEL,
                [&](HWND second) {
                    seen = true;
                    EXPECT_NE(first, second);
                    EXPECT_EQ(2, IntProp(second, prop::kNumber));
                    EXPECT_EQ(240, BoxAlpha(second));
                    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(GetDlgItem(second, IDOK), GWL_STYLE) & 0xF);
                },
                [](HWND second) { Click(GetDlgItem(second, IDCANCEL)); });
            EXPECT_TRUE(seen);
            EXPECT_EQ(1, inner);
            EXPECT_EQ(1, IntProp(first, prop::kNumber));
        },
        [](HWND first) { Click(GetDlgItem(first, IDOK)); });
}

// Only a "#32770" dialog is taken: another window activated while the hook is there is
// passed on untouched.
TEST_F(SkinnedDialog, HookTakesOnlyDialogs) {
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    InstallDialogHook();
    MessageBoxHook(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(other), 0);
    RemoveDialogHook();
    EXPECT_FALSE(HasProp(other, prop::kPreviousProc));
    EXPECT_EQ(0, DialogList().Count());
    EXPECT_EQ(0, GetWindowLongPtrW(other, GWL_EXSTYLE) & WS_EX_LAYERED);
    DestroyWindow(other);
}

// The button's place in the dialog's surface, where every button paint is written back.
COLORREF ButtonSurfacePixel(HWND box, HWND button, int x, int y) {
    POINT origin{x, y};
    ClientToScreen(button, &origin);
    RECT w{};
    GetWindowRect(box, &w);
    return SurfacePixel(box, origin.x - w.left, origin.y - w.top);
}

// Moving over a button paints it hot once; moving on within it paints nothing; leaving it
// paints its resting look; moving onto the other button paints that one hot.
TEST_F(SkinnedDialog, ButtonHoverPaintsOnce) {
    ShowAndInspect(
        "确定要开启自动查询吗？", kBoxQuestion,
        [](HWND box) {
            HWND yes = GetDlgItem(box, IDYES), no = GetDlgItem(box, IDNO);
            RECT r{};
            GetClientRect(yes, &r);
            const int px = 6, py = r.bottom - 4; // the lower body, clear of the text
            auto tint = [](COLORREF c) { return Blue(c) - Red(c); };
            SendMessageW(no, WM_MOUSELEAVE, 0, 0);
            SendMessageW(yes, WM_MOUSELEAVE, 0, 0);
            EXPECT_LT(tint(ButtonSurfacePixel(box, yes, px, py)), 8);
            SendMessageW(yes, WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
            EXPECT_GT(tint(ButtonSurfacePixel(box, yes, px, py)), 10);
            POINT marker{px, py};
            ClientToScreen(yes, &marker);
            RECT w{};
            GetWindowRect(box, &w);
            SetPixel(DialogSurface(box), marker.x - w.left, marker.y - w.top, RGB(0, 255, 0));
            SendMessageW(yes, WM_MOUSEMOVE, 0, MAKELPARAM(px + 1, py));
            EXPECT_EQ(RGB(0, 255, 0), ButtonSurfacePixel(box, yes, px, py)) << "not painted again";
            SendMessageW(yes, WM_MOUSELEAVE, 0, 0);
            EXPECT_LT(tint(ButtonSurfacePixel(box, yes, px, py)), 8);
            EXPECT_NE(RGB(0, 255, 0), ButtonSurfacePixel(box, yes, px, py));
            SendMessageW(no, WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
            EXPECT_GT(tint(ButtonSurfacePixel(box, no, px, py)), 10);
            EXPECT_LT(tint(ButtonSurfacePixel(box, yes, px, py)), 8);
            SendMessageW(no, WM_MOUSELEAVE, 0, 0);
        },
        [](HWND box) { Click(GetDlgItem(box, IDNO)); });
}

// The surface carries the layers the dialog paints: the caption text in the caption band,
// the etched separator at h - band, the white X of the close button.
TEST_F(SkinnedDialog, SurfacePixels) {
    ShowAndInspect(
        "像素", kBoxInformation,
        [](HWND box) {
            const SIZE size = WindowSize(box);
            const int w = size.cx, h = size.cy, band = static_cast<int>(h * 0.32);
            int dark = 0;
            for (int y = 0; y < 25; ++y)
                for (int x = 8; x < 60; ++x)
                    if (Grey(SurfacePixel(box, x, y)) < 70) ++dark;
            EXPECT_GT(dark, 15) << "the caption \"提示：\" is drawn";
            int darkElsewhere = 0;
            for (int y = 0; y < 25; ++y)
                for (int x = 120; x < w - 40; ++x)
                    if (Grey(SurfacePixel(box, x, y)) < 70) ++darkElsewhere;
            EXPECT_EQ(0, darkElsewhere) << "nothing but the caption is dark in the band";
            // The etched line: darker than the rows around it, the white line above it lighter.
            const int line = Grey(SurfacePixel(box, 8, h - band));
            const int below = Grey(SurfacePixel(box, 8, h - band + 1));
            const int above = Grey(SurfacePixel(box, 8, h - band - 1));
            EXPECT_LT(line + 10, below);
            EXPECT_LT(line + 10, above);
            // Outside the separator's ends nothing is etched.
            EXPECT_GT(Grey(SurfacePixel(box, 3, h - band)) + 5, below);
            // The X of the close button, white at its centre, on the grey band.
            const COLORREF centre = SurfacePixel(box, w - 36 + 18, 3 + 8);
            EXPECT_GT(Grey(centre), 235) << std::hex << centre;
            EXPECT_LT(Grey(SurfacePixel(box, w - 36 + 4, 3 + 8)), 200);
            // The outer border is darker than the fill just inside it.
            EXPECT_LT(Grey(SurfacePixel(box, w / 2, h - 1)) + 10, Grey(SurfacePixel(box, w / 2, h - 3)));
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
}

struct ButtonLook {
    COLORREF outlineTop, glowLeft, body, insetTop, middle;
};

ButtonLook PaintedLook(HWND button, UINT state) {
    ButtonRecord record;
    EXPECT_TRUE(FindButton(button, record));
    RECT r{};
    GetClientRect(button, &r);
    HDC target = CreateRegisteredMemoryDc(r.right, r.bottom);
    PaintPushButton(record, target, state);
    ButtonLook look{GetPixel(target, r.right / 2, 0), GetPixel(target, 1, r.bottom / 2),
                    GetPixel(target, 6, r.bottom - 4), GetPixel(target, r.right / 2, 3),
                    GetPixel(target, 4, r.bottom / 2)};
    ReleaseMemoryDc(target);
    return look;
}

// The push button in each state of its table.
TEST_F(SkinnedDialog, PushButtonStates) {
    ShowAndInspect(
        "按钮", kBoxInformation,
        [](HWND box) {
            HWND ok = GetDlgItem(box, IDOK);
            const ButtonLook normal = PaintedLook(ok, 0);
            const ButtonLook focused = PaintedLook(ok, kStateFocus);
            const ButtonLook hot = PaintedLook(ok, kStateHot);
            const ButtonLook hotFocused = PaintedLook(ok, kStateHot | kStateFocus);
            const ButtonLook pressed = PaintedLook(ok, kStatePressed | kStateFocus);
            const ButtonLook disabled = PaintedLook(ok, kStateDisabled | kStateHot | kStateFocus);
            auto tint = [](COLORREF c) { return Blue(c) - Red(c); }; // the accent is cyan-blue
            // normal: a neutral glass button with a dark outline
            EXPECT_LT(std::abs(tint(normal.body)), 8) << std::hex << normal.body;
            EXPECT_LT(std::abs(tint(normal.glowLeft)), 8) << std::hex << normal.glowLeft;
            EXPECT_LT(Grey(normal.outlineTop) + 30, Grey(normal.middle));
            // focused: the accent glow along the inner edge, the body untouched
            EXPECT_GT(tint(focused.glowLeft), 25) << std::hex << focused.glowLeft;
            EXPECT_LT(std::abs(tint(focused.body)), 8);
            // hot: the accent in the body
            EXPECT_GT(tint(hot.body), 10) << std::hex << hot.body;
            // hot wins over focus: the same look as hot alone
            EXPECT_EQ(hot.glowLeft, hotFocused.glowLeft);
            EXPECT_EQ(hot.body, hotFocused.body);
            // pressed: an inset accent gradient at the top, over the focused look
            EXPECT_GT(tint(pressed.insetTop), tint(focused.insetTop) + 8);
            // disabled: flat silver with a thin dark edge, no hot or focus looks
            EXPECT_EQ(RGB(192, 192, 192), disabled.body);
            EXPECT_EQ(RGB(192, 192, 192), disabled.glowLeft);
            EXPECT_LT(Grey(disabled.outlineTop), 180);
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
}

// The button's text sits 2 pixels below the middle of the button.
TEST_F(SkinnedDialog, ButtonTextTwoPixelsLow) {
    ShowAndInspect(
        "文字", kBoxInformation,
        [](HWND box) {
            HWND ok = GetDlgItem(box, IDOK);
            ButtonRecord record;
            ASSERT_TRUE(FindButton(ok, record));
            RECT r{};
            GetClientRect(ok, &r);
            HDC target = CreateRegisteredMemoryDc(r.right, r.bottom);
            PaintPushButton(record, target, 0);
            int top = -1, bottom = -1;
            for (int y = 2; y < r.bottom - 2; ++y)
                for (int x = 6; x < r.right - 6; ++x)
                    if (Grey(GetPixel(target, x, y)) < 90) {
                        if (top < 0) top = y;
                        bottom = y;
                    }
            ReleaseMemoryDc(target);
            ASSERT_GE(top, 0);
            const double textMiddle = (top + bottom) / 2.0;
            EXPECT_NEAR(r.bottom / 2.0 + 1, textMiddle, 1.6) << top << ".." << bottom << " of " << r.bottom;
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
}

// The text static draws black text with a white halo; the icon static draws the system
// icon over the copied background.
TEST_F(SkinnedDialog, StaticsPaintTextAndIcon) {
    ShowAndInspect(
        "自动查询过快，可能会被网站屏蔽IP，建议5分钟查询一次，是否返回修改？", kBoxQuestion,
        [](HWND box) {
            for (HWND control : {TextStatic(box), IconStatic(box)}) {
                StaticRecord record;
                ASSERT_TRUE(FindStatic(control, record));
                RECT r{};
                GetClientRect(control, &r);
                HDC target = CreateRegisteredMemoryDc(r.right, r.bottom);
                PaintStatic(record, target);
                int dark = 0, white = 0, bluish = 0, darkAtEdge = 0;
                // The far right column is past the text: the background as fetched.
                const int background = Grey(GetPixel(target, r.right - 1, 0));
                for (int y = 0; y < r.bottom; ++y)
                    for (int x = 0; x < r.right; ++x) {
                        const COLORREF c = GetPixel(target, x, y);
                        if (Grey(c) < 60) ++dark;
                        if (Grey(c) < 60 && x >= r.right - 2) ++darkAtEdge;
                        if (Grey(c) > background + 12) ++white;
                        if (Blue(c) > Red(c) + 60) ++bluish;
                    }
                ReleaseMemoryDc(target);
                if (control == TextStatic(box)) {
                    EXPECT_EQ(kStaticText, record.kind);
                    EXPECT_GT(dark, 40) << "black text";
                    EXPECT_GT(white, 40) << "white halo around it";
                    EXPECT_EQ(0, darkAtEdge) << "lines wrap inside the control, none is cut at its edge";
                } else {
                    EXPECT_EQ(kStaticIcon, record.kind);
                    EXPECT_GT(bluish, 40) << "the question icon";
                }
            }
        },
        [](HWND box) { Click(GetDlgItem(box, IDNO)); });
}

// The process's live GDI objects (DCs among them). Wine answers GetGuiResources with 0, so
// there the handle table is read instead: a handle whose high word is 0 names whatever
// object lives at that index.
DWORD LiveGdiObjects() {
    if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return count;
    DWORD count = 0;
    for (UINT_PTR index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++count;
    return count;
}

DWORD ProcessThreads() {
    DWORD count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

BOOL CALLBACK CountWindow(HWND, LPARAM param) {
    ++*reinterpret_cast<int*>(param);
    return TRUE;
}
int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The GDI count sees what a box leaks: one brush left over is counted.
TEST_F(SkinnedDialog, GdiCountSeesALeak) {
    const DWORD before = LiveGdiObjects();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(before + 1, LiveGdiObjects());
    DeleteObject(brush);
    EXPECT_EQ(before, LiveGdiObjects());
}

// Fifty boxes in a row leave no GDI object, DC, memory DC, record, window or thread behind.
TEST_F(SkinnedDialog, FiftyBoxesLeaveNothingBehind) {
    test::MessageBoxAnswerer answerer(IDOK);
    SkinnedMessageBox(nullptr, "预热", kBoxInformation, "提示："); // GDI and GDI+ make their first objects
    WaitUntil([] { return false; }, 300);
    const DWORD gdiBefore = LiveGdiObjects();
    const DWORD threadsBefore = ProcessThreads();
    const int windowsBefore = ThreadWindows();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(kBoxResultOk, SkinnedMessageBox(nullptr, "第" + std::to_string(i) + "个", kBoxInformation, "提示："));
    // The last fade-in thread ends on its own within its 225 ms.
    EXPECT_TRUE(WaitUntil([&] { return ProcessThreads() <= threadsBefore; }, 10000));
    EXPECT_EQ(gdiBefore, LiveGdiObjects());
    EXPECT_EQ(windowsBefore, ThreadWindows());
    EXPECT_EQ(0u, MemoryDcCount());
    EXPECT_EQ(0, DialogList().Count());
    EXPECT_EQ(51u, answerer.Seen().size());
}

// What each window still holds once its WM_NCDESTROY has run.
struct PropsLeft {
    int windows = 0;
    int withProps = 0;
};
PropsLeft* g_propsLeft = nullptr;
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
    auto* info = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && info->message == WM_NCDESTROY && g_propsLeft) {
        ++g_propsLeft->windows;
        for (const wchar_t* name :
             {prop::kPreviousProc, prop::kNumber, prop::kDialogNumber, prop::kSurfaceBitmap, prop::kSurfaceDisplaced})
            if (GetPropW(info->hwnd, name)) {
                ++g_propsLeft->withProps;
                break;
            }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(SkinnedDialog, NoPropertiesLeftWhenTheBoxGoes) {
    PropsLeft left;
    g_propsLeft = &left;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
    test::MessageBoxAnswerer answerer(IDYES);
    EXPECT_EQ(kBoxResultYes, SkinnedMessageBox(nullptr, "属性", kBoxQuestion, "询问："));
    UnhookWindowsHookEx(hook);
    g_propsLeft = nullptr;
    EXPECT_GE(left.windows, 5); // the box, two buttons, the icon and the text
    EXPECT_EQ(0, left.withProps);
}

// A box on another thread (as the start-up worker shows the offline message) and one here,
// open at once: both are skinned, numbered 1 and 2, and closing the first renumbers the second.
TEST_F(SkinnedDialog, BoxesOnTwoThreadsRenumber) {
    EXPECT_EQ(0, DialogList().Count());
    HWND workerBox = nullptr;
    DWORD workerThread = 0;
    std::atomic<int> workerResult{-9};
    std::thread worker([&] {
        workerThread = GetCurrentThreadId();
        workerResult =
            SkinnedMessageBox(nullptr, "当前电脑没有联网，请在联网的情况下使用本软件！", kBoxInformation, "网络错误：");
    });
    ASSERT_TRUE(WaitUntil(
        [&] {
            workerBox = workerThread ? test::ThreadBox(workerThread) : nullptr;
            return workerBox && IntProp(workerBox, prop::kNumber) == 1;
        },
        20000));
    EXPECT_EQ(1, DialogList().NumberOf(workerBox));
    ShowAndInspect(
        "第二个", kBoxInformation,
        [&](HWND box) {
            EXPECT_EQ(2, DialogList().Count());
            EXPECT_EQ(2, IntProp(box, prop::kNumber));
            EXPECT_EQ(2, IntProp(GetDlgItem(box, IDOK), prop::kDialogNumber));
            PostMessageW(workerBox, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(WaitUntil([&] { return !IsWindow(workerBox); }, 20000));
            EXPECT_EQ(1, IntProp(box, prop::kNumber));
            EXPECT_EQ(1, IntProp(GetDlgItem(box, IDOK), prop::kDialogNumber));
            EXPECT_EQ(1, IntProp(TextStatic(box), prop::kDialogNumber));
            EXPECT_EQ(1, DialogList().Count());
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
    worker.join();
    EXPECT_EQ(kBoxResultOk, workerResult.load());
    EXPECT_EQ(0, DialogList().Count());
}

// A press on the close button alone does not close; with the skin-controls setting off the
// buttons stay the system's and the box still answers.
TEST_F(SkinnedDialog, SkinControlsOffLeavesButtonsAlone) {
    Skin().skinControls = false;
    ShowAndInspect(
        "系统按钮", kBoxInformation,
        [](HWND box) {
            EXPECT_NE(BS_OWNERDRAW, GetWindowLongPtrW(GetDlgItem(box, IDOK), GWL_STYLE) & 0xF);
            EXPECT_FALSE(HasProp(GetDlgItem(box, IDOK), prop::kPreviousProc));
            EXPECT_TRUE(HasProp(box, prop::kPreviousProc));
        },
        [](HWND box) { Click(GetDlgItem(box, IDOK)); });
    Skin().skinControls = true;
}

} // namespace
} // namespace radar
