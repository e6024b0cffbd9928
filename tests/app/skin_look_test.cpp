// The main window as the program starts it: in skin 20, opaque, and the caption's own buttons,
// the keyboard and the tray working as before. The skin's colours are read from the carried
// skin file with the library's own format code.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <algorithm>
#include <memory>
#include <vector>

#include "desktop/skin_library/lzma_decoder.h"
#include "desktop/skin_library/skin_format.h"
#include "desktop/skin_selection.h"
#include "tests/app/main_window_fixture.h"
#include "win/controls.h"

namespace radar {
namespace {

using test::MainWindowTest;

// Skin 20's body, decoded from the carried file.
class SkinTwenty {
public:
    SkinTwenty() {
        const std::span<const uint8_t> file = SkinFile(20);
        skin::SkinHead head{};
        if (!skin::ReadSkinHead(file.data(), file.size(), head)) return;
        bytes_.resize(head.unpackedSize);
        auto probabilities = std::make_unique<skin::LzmaProbabilities>();
        if (skin::LzmaDecode(head.properties, head.stream, head.streamSize, bytes_.data(), bytes_.size(),
                             *probabilities) != skin::LzmaResult::Ok)
            return;
        ok_ = skin::ParseSkinBody(bytes_.data(), bytes_.size(), body_);
    }
    bool Ok() const { return ok_; }
    COLORREF Colour(skin::SkinColour which) const { return body_.colours[which]; }

private:
    std::vector<uint8_t> bytes_;
    skin::SkinBody body_{};
    bool ok_ = false;
};

// Whether each channel of `c` lies between those of a and b, give or take `slack`.
bool Between(COLORREF c, COLORREF a, COLORREF b, int slack) {
    auto within = [slack](int v, int x, int y) { return v >= std::min(x, y) - slack && v <= std::max(x, y) + slack; };
    return within(GetRValue(c), GetRValue(a), GetRValue(b)) && within(GetGValue(c), GetGValue(a), GetGValue(b)) &&
           within(GetBValue(c), GetBValue(a), GetBValue(b));
}

::testing::AssertionResult Near(COLORREF c, COLORREF expected, int slack) {
    if (Between(c, expected, expected, slack)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "pixel " << uint32_t{c} << ", skin colour "
                                         << uint32_t{expected};
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The screen point of the first place on the caption's middle line, from the right, where the
// window answers a hit test with `area`.
bool FindCaptionArea(HWND window, LRESULT area, POINT* point) {
    RECT outer;
    GetWindowRect(window, &outer);
    POINT clientTop{0, 0};
    ClientToScreen(window, &clientTop);
    const int y = (outer.top + clientTop.y) / 2;
    for (int x = outer.right - 2; x > outer.left; --x) {
        if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == area) {
            point->x = x;
            point->y = y;
            return true;
        }
    }
    return false;
}

// A real click of the left mouse button at a screen point.
void ClickAt(POINT at) {
    SetCursorPos(at.x, at.y);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

bool InTray(MainWindow& w) {
    return !IsWindowVisible(w.Hwnd()) && !w.IsShownInTaskbar();
}

void Repaint(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ProcessPendingMessages();
}

TEST_F(MainWindowTest, StartsInSkinTwentyAndOpaque) {
    const SkinTwenty skin;
    ASSERT_TRUE(skin.Ok());
    MainWindow& w = OpenWindow();
    Repaint(w.Hwnd());
    // Alpha 480 leaves the window fully opaque: not layered, or layered at 255.
    if (GetWindowLongW(w.Hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED) {
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(w.Hwnd(), nullptr, &alpha, &flags));
        EXPECT_TRUE(!(flags & LWA_ALPHA) || alpha == 255) << int{alpha};
    }

    // The caption bar, just left of its minimise button: the skin's frame border on the top
    // row, then its active caption colours (a texture lies over them, hence the slack).
    POINT minimise{};
    ASSERT_TRUE(FindCaptionArea(w.Hwnd(), HTMINBUTTON, &minimise));
    RECT outer;
    GetWindowRect(w.Hwnd(), &outer);
    int x = minimise.x;
    while (SendMessageW(w.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(x, minimise.y)) == HTMINBUTTON)
        --x;
    x -= 4;
    EXPECT_TRUE(Near(ScreenPixel(x, outer.top), skin.Colour(skin::FrameBorder), 8));
    // The window manager may take the activation away and give it back after the window is
    // shown: wait until the window is active and its caption drawn so.
    COLORREF caption = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (GetForegroundWindow() != w.Hwnd()) SetForegroundWindow(w.Hwnd());
            caption = ScreenPixel(x, minimise.y);
            return GetForegroundWindow() == w.Hwnd() &&
                   Between(caption, skin.Colour(skin::CaptionActiveTop), skin.Colour(skin::CaptionActiveBottom), 40);
        },
        10000))
        << std::hex << caption << " inactive colours " << skin.Colour(skin::CaptionInactiveTop) << " "
        << skin.Colour(skin::CaptionInactiveBottom);

    // The query button, away from its text: the skin's border on its top and bottom rows, and
    // its face going from the top colour to the bottom colour.
    RECT button;
    GetWindowRect(w.Control(MainId::按钮_查一下), &button);
    const int bx = button.left + 12;
    EXPECT_TRUE(Near(ScreenPixel(bx, button.top), skin.Colour(skin::ButtonBorder), 8));
    EXPECT_TRUE(Near(ScreenPixel(bx, button.bottom - 1), skin.Colour(skin::ButtonBorder), 8));
    EXPECT_TRUE(Near(ScreenPixel(bx, button.top + 1), skin.Colour(skin::ButtonTop), 8));
    EXPECT_TRUE(Near(ScreenPixel(bx, button.bottom - 2), skin.Colour(skin::ButtonBottom), 8));
}

TEST_F(MainWindowTest, SkinnedCaptionButtonsMinimiseAndCloseToTheTray) {
    MainWindow& w = OpenWindow();
    Repaint(w.Hwnd());
    POINT minimise{};
    ASSERT_TRUE(FindCaptionArea(w.Hwnd(), HTMINBUTTON, &minimise));
    ClickAt(minimise);
    EXPECT_TRUE(WaitUntil([&] { return InTray(w); }, 10000));
    EXPECT_TRUE(IsWindow(w.Hwnd()));

    SendMessageW(w.Hwnd(), WM_COMMAND, kMenuOpenPanel, 0);
    ASSERT_TRUE(IsWindowVisible(w.Hwnd()));
    ASSERT_TRUE(WaitUntil(
        [&] {
            SetForegroundWindow(w.Hwnd());
            return GetForegroundWindow() == w.Hwnd();
        },
        5000));
    Repaint(w.Hwnd());
    POINT close{};
    ASSERT_TRUE(FindCaptionArea(w.Hwnd(), HTCLOSE, &close));
    ClickAt(close);
    EXPECT_TRUE(WaitUntil([&] { return InTray(w); }, 10000));
    EXPECT_TRUE(IsWindow(w.Hwnd()));
    EXPECT_FALSE(test::TakeQuitMessage(nullptr));
}

// A real key press (down and up) for the window that has the keyboard focus.
void PressKey(WORD key) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Presses a key in the window with the focus on `focus`, as a user would, until `done`. The
// window manager may take the activation away (the tray balloon, the window before) before the
// key arrives: then the window is brought back and the key pressed again, a few times at most.
bool PressInWindow(HWND window, HWND focus, WORD key, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool active = WaitUntil(
            [&] {
                if (GetForegroundWindow() == window && GetActiveWindow() == window) return true;
                SetForegroundWindow(window);
                return false;
            },
            5000);
        if (!active) continue;
        SetFocus(focus);
        PressKey(key);
        if (WaitUntil([&] { return done() || GetForegroundWindow() != window; }, 5000) && done()) return true;
    }
    return false;
}

TEST_F(MainWindowTest, UnderTheSkinTabMovesTheFocusAndEscGoesToTheTray) {
    MainWindow& w = OpenWindow();
    HWND button = w.Control(MainId::按钮_查一下);
    // Real keys, through the window's own keyboard handling.
    EXPECT_TRUE(PressInWindow(w.Hwnd(), button, VK_TAB, [&] {
        HWND focus = GetFocus();
        return focus != nullptr && focus != button && GetParent(focus) == w.Hwnd();
    }));
    EXPECT_TRUE(PressInWindow(w.Hwnd(), GetFocus(), VK_ESCAPE, [&] { return InTray(w); }));
    EXPECT_TRUE(IsWindow(w.Hwnd()));
}

} // namespace
} // namespace radar
