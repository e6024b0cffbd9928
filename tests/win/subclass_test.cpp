// Subclassing through the window procedure: order, data, nested messages, taking a procedure
// out with or without another procedure in front, and the window's last message.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/test_window.h"
#include "win/subclass.h"

namespace radar {
namespace {

constexpr UINT kAsk = WM_APP + 7;

// Every procedure writes its mark into the trace as the message passes.
std::string g_trace;

LRESULT CALLBACK OwnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAsk) {
        g_trace += 'o';
        return 100 + static_cast<LRESULT>(wParam);
    }
    if (message == WM_NCDESTROY) g_trace += 'O';
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Marking(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    if (message == kAsk) g_trace += static_cast<char>(data);
    if (message == WM_NCDESTROY) g_trace += static_cast<char>(data - 32); // upper case
    // 'n' asks the window again, once, before passing the first message on.
    if (message == kAsk && id == 2 && wParam == 0) g_trace += std::to_string(SendMessageW(hwnd, kAsk, 1, 0));
    return CallNextSubclass(hwnd, message, wParam, lParam);
}

WNDPROC g_behindFront = nullptr;
LRESULT CALLBACK FrontProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAsk) g_trace += 'f';
    return CallWindowProcW(g_behindFront, hwnd, message, wParam, lParam);
}

class SubclassTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = test::MakeTestWindow(L"RadarSubclassTest", OwnProc, WS_POPUP);
        ASSERT_TRUE(window_);
        g_trace.clear();
    }
    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
    }
    std::string Ask(WPARAM wParam = 5) {
        g_trace.clear();
        const LRESULT answer = SendMessageW(window_, kAsk, wParam, 0);
        return g_trace + "=" + std::to_string(answer);
    }
    LONG_PTR Procedure() const { return GetWindowLongPtrW(window_, GWLP_WNDPROC); }

    HWND window_ = nullptr;
};

TEST_F(SubclassTest, NewestFirstEachWithItsDataThenTheWindowsOwn) {
    const LONG_PTR own = Procedure();
    ASSERT_TRUE(AddSubclass(window_, Marking, 1, 'a'));
    ASSERT_TRUE(AddSubclass(window_, Marking, 3, 'b'));
    EXPECT_EQ(Ask(), "bao=105");
    ASSERT_TRUE(AddSubclass(window_, Marking, 1, 'c')); // same procedure and id: new data, same place
    EXPECT_EQ(Ask(), "bco=105");
    RemoveSubclass(window_, Marking, 3);
    EXPECT_EQ(Ask(), "co=105");
    RemoveSubclass(window_, Marking, 1);
    EXPECT_EQ(Procedure(), own) << "the window's own procedure is back";
    EXPECT_EQ(Ask(), "o=105");
}

// A procedure that sends the window a message of its own while handling one: the inner
// message goes down the whole list, and the outer one goes on where it was.
TEST_F(SubclassTest, ANestedMessageGoesDownTheWholeList) {
    ASSERT_TRUE(AddSubclass(window_, Marking, 1, 'a'));
    ASSERT_TRUE(AddSubclass(window_, Marking, 2, 'n'));
    EXPECT_EQ(Ask(0), "nnao101ao=100");
}

// Another procedure went in front of the list: taking the last subclass out must not cut it
// out, and messages still reach the window's own procedure through the empty list.
TEST_F(SubclassTest, AProcedureInFrontIsNeverCutOut) {
    const LONG_PTR own = Procedure();
    ASSERT_TRUE(AddSubclass(window_, Marking, 1, 'a'));
    const LONG_PTR list = Procedure();
    g_behindFront =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrontProc)));
    ASSERT_EQ(reinterpret_cast<LONG_PTR>(g_behindFront), list);
    RemoveSubclass(window_, Marking, 1);
    EXPECT_EQ(Procedure(), reinterpret_cast<LONG_PTR>(FrontProc));
    EXPECT_EQ(Ask(), "fo=105");
    ASSERT_TRUE(AddSubclass(window_, Marking, 1, 'a')); // back into the list still in place
    EXPECT_EQ(Ask(), "fao=105");
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_behindFront));
    RemoveSubclass(window_, Marking, 1);
    EXPECT_EQ(Procedure(), own);
}

// Every procedure sees the window's last message; after it the list is gone with the window.
TEST_F(SubclassTest, TheLastMessagePassesEveryProcedure) {
    ASSERT_TRUE(AddSubclass(window_, Marking, 1, 'a'));
    ASSERT_TRUE(AddSubclass(window_, Marking, 3, 'b'));
    g_trace.clear();
    DestroyWindow(window_);
    EXPECT_EQ(g_trace, "BAO");
    EXPECT_FALSE(AddSubclass(window_, Marking, 1, 'a'));
}

} // namespace
} // namespace radar
