// The window layer's lifetimes: a label's feedback handler outlives its label while it runs, a
// balloon leaves alone a tooltip that went with its owner, and a window class destroys its
// window while its own members are still there.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "win/balloon_tip.h"
#include "win/controls.h"
#include "win/font.h"
#include "win/handle.h"
#include "win/window.h"

namespace radar {
namespace {

HWND MakeTopLevel() {
    return CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Sets a flag when the handler's captures are destroyed. The flags are plain globals, so the
// handler reads no capture once its label is gone.
bool g_capturesDestroyed = false;
bool g_capturesAliveAfterDestroy = false;

struct Sentinel {
    ~Sentinel() { g_capturesDestroyed = true; }
};

HWND MakeLabel(HWND owner) {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, owner, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

TEST(FeedbackHandler, StaysAliveWhileItRunsThoughItsLabelIsDestroyed) {
    HWND owner = MakeTopLevel();
    HWND label = MakeLabel(owner);
    ASSERT_TRUE(label);
    g_capturesDestroyed = false;
    g_capturesAliveAfterDestroy = false;
    auto sentinel = std::make_shared<Sentinel>();
    SetFeedbackHandler(label, [sentinel, owner](int, int) {
        // As "退出" during a run does: the windows go while the handler is still running.
        DestroyWindow(owner);
        g_capturesAliveAfterDestroy = !g_capturesDestroyed;
    });
    sentinel.reset();
    RaiseFeedback(label, 1, 2);
    EXPECT_FALSE(IsWindow(label));
    EXPECT_TRUE(g_capturesAliveAfterDestroy) << "the handler object was deleted under the running handler";
    EXPECT_TRUE(g_capturesDestroyed) << "and it is freed once it returned";
}

TEST(FeedbackHandler, IsFreedWithItsLabel) {
    HWND owner = MakeTopLevel();
    HWND label = MakeLabel(owner);
    g_capturesDestroyed = false;
    auto sentinel = std::make_shared<Sentinel>();
    SetFeedbackHandler(label, [sentinel](int, int) {});
    sentinel.reset();
    EXPECT_FALSE(g_capturesDestroyed);
    DestroyWindow(owner);
    EXPECT_TRUE(g_capturesDestroyed);
}

// A tooltip is owned by its owner window and goes with it; the balloon object, destroyed later,
// must not act on the handle of a window that is no longer there.
TEST(BalloonTipTest, LeavesATooltipThatWentWithItsOwnerAlone) {
    HWND owner = MakeTopLevel();
    auto balloon = std::make_unique<BalloonTip>();
    balloon->SetOwner(owner);
    balloon->Show(POINT{10, 10}, "a\r\nb");
    HWND tip = balloon->Hwnd();
    ASSERT_TRUE(IsWindow(tip));
    DestroyWindow(owner);
    ASSERT_FALSE(IsWindow(tip)) << "the tooltip goes with its owner";
    EXPECT_EQ(nullptr, balloon->Hwnd()) << "the balloon still holds the handle of a window that is gone";
    EXPECT_FALSE(balloon->IsShown());
    EXPECT_EQ("", balloon->Text());
    balloon->Hide();
    balloon.reset();

    // A balloon whose owner went may be shown again with a new owner.
    HWND second = MakeTopLevel();
    BalloonTip again;
    again.SetOwner(second);
    again.Show(POINT{10, 10}, "x");
    EXPECT_TRUE(IsWindow(again.Hwnd()));
    DestroyWindow(second);
    EXPECT_EQ(nullptr, again.Hwnd());
}

TEST(BalloonTipTest, DestroysItsTooltipWhileTheOwnerLives) {
    HWND owner = MakeTopLevel();
    auto balloon = std::make_unique<BalloonTip>();
    balloon->SetOwner(owner);
    balloon->Show(POINT{10, 10}, "text");
    HWND tip = balloon->Hwnd();
    ASSERT_TRUE(IsWindow(tip));
    balloon.reset();
    EXPECT_FALSE(IsWindow(tip));
    DestroyWindow(owner);
}

} // namespace
} // namespace radar
