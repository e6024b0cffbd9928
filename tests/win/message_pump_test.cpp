// The message points of work that a wait follows closely: input, posted and sent messages are
// dispatched there, painting and timers are left for the wait.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "win/message_pump.h"
#include "tests/support/test_window.h"

namespace radar {
namespace {

constexpr UINT kPosted = WM_APP + 1;
constexpr UINT kSent = WM_APP + 2;

struct Counts {
    int timers = 0;
    int paints = 0;
    int posted = 0;
    int sent = 0;
};
Counts g_counts;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        ++g_counts.timers;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        ++g_counts.paints;
        return 0;
    }
    case kPosted:
        ++g_counts.posted;
        return 0;
    case kSent:
        ++g_counts.sent;
        return 7;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class PendingInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = test::MakeTestWindow(L"RadarPumpTestWindow", CountingProc, WS_POPUP | WS_VISIBLE, 120, 80, L"pump");
        ASSERT_NE(window_, nullptr);
        ProcessPendingMessages();
        g_counts = {};
    }
    void TearDown() override {
        KillTimer(window_, 1);
        DestroyWindow(window_);
        ProcessPendingMessages();
    }

    // Past the interval in which a point does not ask the queue again.
    static void LetTheIntervalPass() { Sleep(kInputCheckMicroseconds / 1000 + 1); }

    // A timer that is due and a region that wants painting.
    void MakeTimerAndPaintPending() {
        SetTimer(window_, 1, 1, nullptr);
        InvalidateRect(window_, nullptr, FALSE);
        for (int i = 0; i < 2000 && !(HIWORD(GetQueueStatus(QS_TIMER)) & QS_TIMER); ++i)
            Sleep(1);
        ASSERT_TRUE(HIWORD(GetQueueStatus(QS_TIMER | QS_PAINT)) & QS_TIMER);
        ASSERT_TRUE(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT);
    }

    HWND window_ = nullptr;
};

TEST_F(PendingInputTest, LeavesPaintingAndTimersForTheWait) {
    MakeTimerAndPaintPending();
    LetTheIntervalPass();
    ProcessPendingInput();
    EXPECT_EQ(g_counts.timers, 0);
    EXPECT_EQ(g_counts.paints, 0);
    // The next full round does them.
    ProcessPendingMessages();
    EXPECT_GE(g_counts.timers, 1);
    EXPECT_EQ(g_counts.paints, 1);
}

TEST_F(PendingInputTest, DispatchesPostedMessages) {
    PostMessageW(window_, kPosted, 0, 0);
    LetTheIntervalPass();
    ProcessPendingInput();
    EXPECT_EQ(g_counts.posted, 1);
}

TEST_F(PendingInputTest, AnswersMessagesSentFromAnotherThread) {
    std::atomic<bool> answered{false};
    DWORD_PTR answer = 0;
    std::thread sender([&] {
        if (SendMessageTimeoutW(window_, kSent, 0, 0, SMTO_NORMAL, 10000, &answer)) answered = true;
    });
    // Only the points answer here: the sender is done once one of them saw its message.
    for (int i = 0; i < 5000 && !answered; ++i) {
        ProcessPendingInput();
        Sleep(1);
    }
    sender.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(answer, 7u);
    EXPECT_EQ(g_counts.sent, 1);
}

} // namespace
} // namespace radar
