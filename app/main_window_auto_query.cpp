// The auto query: the countdown, the wait for a run to fill the table, and the check box.
#include <windows.h>
#include <windowsx.h>

#include <cstdint>
#include <string>

#include "app/main_window.h"
#include "app/program_globals.h"
#include "msgbox/skinned_message_box.h"
#include "tracking/result_table.h"
#include "web/text_utils.h"
#include "win/controls.h"

namespace radar {

namespace {

constexpr UINT kCountingPeriodMs = 1000;
constexpr UINT kRunWaitPeriodMs = 500;
constexpr double kAdvisedMinutes = 5;
constexpr double kMinutesTolerance = 0.0000001;
const char kTimeTitle[] = "时间设置：";
const char kCountdownCaption[] = "倒计时(S):";

// Minutes to seconds, truncated toward zero; a pasted number too large for the counter gives
// the largest count instead of an undefined one.
int32_t IntervalSeconds(double minutes) {
    const double seconds = minutes * 60;
    if (seconds >= INT32_MAX) return INT32_MAX;
    if (seconds <= INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(seconds);
}

} // namespace

void MainWindow::OnCountdownTick() {
    if (!GlobalsBuilt()) return;
    int32_t& seconds = Globals().countdownSeconds;
    // A countdown armed with 0 seconds goes on below zero; it stops at the bottom, never wraps.
    if (seconds > INT32_MIN) --seconds;
    SetText(Control(MainId::标签_倒计时秒), std::to_string(seconds));
    if (seconds != 0) return;
    Timer(MainTimer::时钟1).SetPeriod(0);
    Timer(MainTimer::时钟2).SetPeriod(kRunWaitPeriodMs);
    OnQueryButton();
}

void MainWindow::OnRunWaitTick() {
    if (!GlobalsBuilt()) return;
    ProgramGlobals& g = Globals();
    // A run that has been asked for but not begun has not set its count yet: wait for it too.
    if (runRequested_ || TableRowCount(Control(MainId::超级列表框1)) != g.runNumberCount) return;
    g.countdownSeconds = IntervalSeconds(LeadingDecimal(GetText(Control(MainId::编辑框_自动查询))));
    g.runNumberCount = 0;
    Timer(MainTimer::时钟2).SetPeriod(0);
    Timer(MainTimer::时钟1).SetPeriod(kCountingPeriodMs);
}

// The click has already changed the tick.
void MainWindow::OnAutoQueryClicked() {
    if (!GlobalsBuilt() || GetText(Control(MainId::编辑框_单号)).empty()) return;
    HWND box = Control(MainId::选择框_自动查询);
    HWND intervalBox = Control(MainId::编辑框_自动查询);
    const std::string interval = GetText(intervalBox);
    auto refuse = [&](const char* text) {
        SkinnedMessageBox(Hwnd(), text, kBoxInformation, kTimeTitle);
        if (destroyed_) return;
        Button_SetCheck(box, BST_UNCHECKED);
        SetFocus(intervalBox);
    };
    if (interval.empty()) return refuse("自动查询时间未设置，请设置时间！");
    // Compared as text: "-2" and " 5" sort before "0", while "00" and "0.0" pass.
    if (interval.compare("0") <= 0) return refuse("查询时间设置错误，时间不能小于等于零，请返回修改！");

    if (Button_GetCheck(box) == BST_CHECKED) {
        const double minutes = LeadingDecimal(interval);
        if (kAdvisedMinutes - minutes > kMinutesTolerance) {
            int answer =
                SkinnedMessageBox(Hwnd(), "自动查询过快，可能会被网站屏蔽IP，建议5分钟查询一次，是否返回修改？",
                                  kBoxQuestion, kTimeTitle);
            if (destroyed_) return;
            if (answer == kBoxResultYes) {
                Button_SetCheck(box, BST_UNCHECKED);
                SetFocus(intervalBox);
                return;
            }
        }
        Timer(MainTimer::时钟1).SetPeriod(kCountingPeriodMs);
        Globals().countdownSeconds = IntervalSeconds(minutes);
        SetText(Control(MainId::标签_倒计时), kCountdownCaption);
        return;
    }
    // Switched off: the countdown stops, and so does the wait that would arm it again.
    Timer(MainTimer::时钟1).SetPeriod(0);
    Timer(MainTimer::时钟2).SetPeriod(0);
    SetText(Control(MainId::标签_倒计时), "");
    SetText(Control(MainId::标签_倒计时秒), "");
}

} // namespace radar
