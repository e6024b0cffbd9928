// The auto query: the check box with its messages, the countdown's ticks and the wait for a
// run to fill the table. Ticks are sent as the timers send them, not waited for.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "app/program_globals.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/message_box_answerer.h"
#include "tracking/result_table.h"
#include "win/controls.h"

namespace radar {
namespace {

using test::MainWindowTest;

const char kNotSet[] = "自动查询时间未设置，请设置时间！";
const char kNotAboveZero[] = "查询时间设置错误，时间不能小于等于零，请返回修改！";
const char kTooFast[] = "自动查询过快，可能会被网站屏蔽IP，建议5分钟查询一次，是否返回修改？";

class AutoQueryTest : public MainWindowTest {
protected:
    HWND CheckBox() { return window_->Control(MainId::选择框_自动查询); }
    HWND IntervalBox() { return window_->Control(MainId::编辑框_自动查询); }
    HWND Caption() { return window_->Control(MainId::标签_倒计时); }
    HWND SecondsLabel() { return window_->Control(MainId::标签_倒计时秒); }
    UINT Period(MainTimer timer) { return window_->Timer(timer).Period(); }
    bool Ticked() { return Button_GetCheck(CheckBox()) == BST_CHECKED; }

    // The window's own timers are stopped so that only the ticks a test sends arrive.
    void Quiet(bool ticked) {
        window_->Timer(MainTimer::时钟1).SetPeriod(0);
        window_->Timer(MainTimer::时钟2).SetPeriod(0);
        Button_SetCheck(CheckBox(), ticked ? BST_CHECKED : BST_UNCHECKED);
        Globals().countdownSeconds = 0;
        Globals().runNumberCount = 0;
        SetText(Caption(), "");
        SetText(SecondsLabel(), "");
    }
    // A user's click: the box changes its tick, then tells the window.
    void Click() { SendMessageW(CheckBox(), BM_CLICK, 0, 0); }
    void Tick(MainTimer timer) { SendMessageW(window_->Hwnd(), WM_TIMER, static_cast<WPARAM>(timer), 0); }
};

TEST_F(AutoQueryTest, StartUpArmsTheCountdownAtTheFirstWaitTick) {
    OpenWindow();
    EXPECT_TRUE(Ticked());
    EXPECT_EQ("5", GetText(IntervalBox()));
    // The first tick of 时钟2 finds an empty table and no run: 300 seconds for the initial 5.
    ASSERT_TRUE(WaitUntil([&] { return Period(MainTimer::时钟2) == 0; }, 5000));
    EXPECT_EQ(1000u, Period(MainTimer::时钟1));
    EXPECT_GE(Globals().countdownSeconds, 295);
    EXPECT_LE(Globals().countdownSeconds, 300);
    EXPECT_EQ("", GetText(Caption())) << "the caption waits for a click on the box";
}

// Ticking the box with each kind of interval, the question answered with Yes or No.
TEST_F(AutoQueryTest, TickingTheBoxChecksTheIntervalAndStartsTheCountdown) {
    struct Case {
        const char* interval;
        int answer;          // IDYES or IDNO for the question; 0 where none is expected
        const char* message; // the one box expected, nullptr for none or the question
        bool tickedAfter;
        int32_t seconds; // the countdown armed, when it is
    };
    const Case cases[] = {
        {"5", 0, nullptr, true, 300},            // the advised interval: no question
        {"10", 0, nullptr, true, 600},           //
        {"4.9999999999", 0, nullptr, true, 299}, // within the tolerance of 5: no question
        {"3", IDYES, kTooFast, false, 0},        // Yes goes back to change it
        {"3", IDNO, kTooFast, true, 180},        // No keeps it
        {"0.5", IDNO, kTooFast, true, 30},       // a pasted fraction
        {"00", IDNO, kTooFast, true, 0},         // reads as 0 but sorts after "0"
        {"-2", 0, kNotAboveZero, false, 0},      //
        {"0", 0, kNotAboveZero, false, 0},       //
        {"", 0, kNotSet, false, 0},              //
    };
    OpenWindow();
    SetText(window_->Control(MainId::编辑框_单号), "10000000003");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("interval \"") + c.interval + "\" answer " + std::to_string(c.answer));
        Quiet(false);
        SetText(IntervalBox(), c.interval);
        test::MessageBoxAnswerer answerer(IDOK);
        if (c.answer) answerer.SetYesNoButton(c.answer);
        Click();
        std::vector<test::SeenMessageBox> seen = answerer.Seen();
        // Asserted before messages are processed: the window manager's late focus events are not the user's.
        if (!c.tickedAfter) {
            EXPECT_EQ(IntervalBox(), GetFocus());
        }
        EXPECT_EQ(c.tickedAfter, Ticked());
        const bool expectBox = c.message != nullptr;
        ASSERT_EQ(expectBox ? 1u : 0u, seen.size());
        if (expectBox) {
            EXPECT_EQ(c.message, seen[0].text);
            EXPECT_EQ("时间设置：", seen[0].title);
            EXPECT_EQ(window_->Hwnd(), seen[0].owner);
            EXPECT_EQ(c.answer ? 36u : 64u, seen[0].style);
        }
        if (c.tickedAfter) {
            EXPECT_EQ(1000u, Period(MainTimer::时钟1));
            EXPECT_EQ(c.seconds, Globals().countdownSeconds);
            EXPECT_EQ("倒计时(S):", GetText(Caption()));
        } else {
            EXPECT_EQ(0u, Period(MainTimer::时钟1));
            EXPECT_EQ("", GetText(Caption()));
        }
    }
}

TEST_F(AutoQueryTest, UntickingStopsTheCountdownAndTheWaitForARun) {
    OpenWindow();
    SetText(window_->Control(MainId::编辑框_单号), "10000000003");
    Quiet(true);
    window_->Timer(MainTimer::时钟1).SetPeriod(1000);
    window_->Timer(MainTimer::时钟2).SetPeriod(500);
    SetText(Caption(), "倒计时(S):");
    SetText(SecondsLabel(), "42");
    test::MessageBoxAnswerer answerer(IDOK);
    Click();
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(0u, Period(MainTimer::时钟1));
    EXPECT_EQ(0u, Period(MainTimer::时钟2)) << "no countdown armed again after the run";
    EXPECT_EQ("", GetText(Caption()));
    EXPECT_EQ("", GetText(SecondsLabel()));
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(AutoQueryTest, WithAnEmptyNumbersBoxOnlyTheTickChanges) {
    OpenWindow();
    SetText(window_->Control(MainId::编辑框_单号), "");
    test::MessageBoxAnswerer answerer(IDOK);
    for (bool tickedBefore : {false, true}) {
        Quiet(tickedBefore);
        window_->Timer(MainTimer::时钟1).SetPeriod(1000);
        Globals().countdownSeconds = 77;
        SetText(IntervalBox(), "3");
        Click();
        EXPECT_EQ(!tickedBefore, Ticked());
        EXPECT_EQ(1000u, Period(MainTimer::时钟1)) << tickedBefore;
        EXPECT_EQ(77, Globals().countdownSeconds);
        EXPECT_EQ("", GetText(Caption()));
    }
    EXPECT_TRUE(answerer.Seen().empty());
}

// Each tick counts one second down and shows it; at zero the query button's handler runs (here
// it finds the numbers box empty and says so) and the wait for the run begins.
TEST_F(AutoQueryTest, CountdownTicksDownAndQueriesAtZero) {
    OpenWindow();
    SetText(window_->Control(MainId::编辑框_单号), "");
    Quiet(true);
    window_->Timer(MainTimer::时钟1).SetPeriod(1000);
    Globals().countdownSeconds = 3;
    test::MessageBoxAnswerer answerer(IDOK);
    struct Step {
        int32_t seconds;
        const char* label;
        UINT countdownPeriod, waitPeriod;
        size_t boxes;
    };
    const Step steps[] = {
        {2, "2", 1000, 0, 0},
        {1, "1", 1000, 0, 0},
        {0, "0", 0, 500, 1}, // the query: its message, since the box is empty
    };
    for (const Step& s : steps) {
        Tick(MainTimer::时钟1);
        EXPECT_EQ(s.seconds, Globals().countdownSeconds);
        EXPECT_EQ(s.label, GetText(SecondsLabel()));
        EXPECT_EQ(s.countdownPeriod, Period(MainTimer::时钟1)) << s.seconds;
        EXPECT_EQ(s.waitPeriod, Period(MainTimer::时钟2)) << s.seconds;
        EXPECT_EQ(s.boxes, answerer.Seen().size()) << s.seconds;
    }
    ASSERT_EQ(1u, answerer.Seen().size());
    EXPECT_EQ("请输入订单号后再进行查询！", answerer.Seen()[0].text);

    // Armed with 0 seconds (interval "00"), the countdown goes below zero and never queries.
    Quiet(true);
    window_->Timer(MainTimer::时钟1).SetPeriod(1000);
    for (int i = 1; i <= 3; ++i) {
        Tick(MainTimer::时钟1);
        EXPECT_EQ(-i, Globals().countdownSeconds);
    }
    EXPECT_EQ("-3", GetText(SecondsLabel()));
    EXPECT_EQ(1000u, Period(MainTimer::时钟1));
    EXPECT_EQ(1u, answerer.Seen().size());
}

void AddRows(HWND table, int count) {
    for (int i = 0; i < count; ++i)
        SetTableCell(table, AppendTableRow(table), 0, std::to_string(i + 1));
}

// 时钟2 arms the next countdown only when the table holds the run's count of rows.
TEST_F(AutoQueryTest, WaitTickArmsTheCountdownOnceTheTableHoldsTheRunsRows) {
    OpenWindow();
    HWND table = window_->Control(MainId::超级列表框1);
    struct Case {
        int rows;
        int32_t runCount;
        const char* interval;
        bool arms;
        int32_t seconds;
    };
    const Case cases[] = {
        {0, 0, "5", true, 300},   // no run, empty table: at once
        {2, 0, "5", false, 0},    // rows of an earlier run and no run: keeps waiting
        {1, 2, "5", false, 0},    // a run half way
        {2, 2, "2.5", true, 150}, // the run's rows are all there
        {2, 2, "0.01", true, 0},  // 0.6 seconds truncate toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, run of " + std::to_string(c.runCount));
        Quiet(true);
        ClearTable(table);
        AddRows(table, c.rows);
        Globals().runNumberCount = c.runCount;
        window_->Timer(MainTimer::时钟2).SetPeriod(500);
        SetText(IntervalBox(), c.interval);
        Tick(MainTimer::时钟2);
        EXPECT_EQ(c.arms ? 0u : 500u, Period(MainTimer::时钟2));
        EXPECT_EQ(c.arms ? 1000u : 0u, Period(MainTimer::时钟1));
        EXPECT_EQ(c.seconds, Globals().countdownSeconds);
        EXPECT_EQ(c.arms ? 0 : c.runCount, Globals().runNumberCount);
    }
    ClearTable(table);
}

} // namespace
} // namespace radar
