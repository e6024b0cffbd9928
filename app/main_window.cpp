/*
 * The main window's creation, message routing and its own small handlers. HandleMessage sends each
 * message to an OnXxx method, and some of those methods are defined in the class's other files.
 * OnCreate runs once, inside Create, before Show: it binds the timers to the new window and builds
 * the controls, tray menu, balloon, hot key, reminder and start-up worker. Closing only minimises
 * the window, and minimising hides it in the tray. Only OnExit, kMsgDestroySelf or the destructor
 * destroy it, and OnDestroy then releases the hot key, the tray icon and the reminder and ends the
 * message loop.
 */
#include "app/main_window.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include "app/palette.h"
#include "app/program_globals.h"
#include "app/reminder_window.h"
#include "app/startup_worker.h"
#include "app/tray_routine.h"
#include "desktop/trim_timer.h"
#include "tracking/result_table.h"
#include "web/text_utils.h"
#include "win/code_page.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/hot_keys.h"
#include "win/message_pump.h"
#include "win/messages.h"
#include "win/work_area.h"

namespace radar {

namespace {

const char kCaption[] = "青禾-包裹雷达 无限制测试版v1.1 圆通、韵达版";
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// How long F1 keeps the window topmost: long enough to come above the program in front, after
// which it returns to the normal z-order.
constexpr DWORD kHotKeyTopmostMs = 100;

// These labels are painted on labelBrush_'s colour by OnColourStatic; every other static control
// keeps the default colours.
bool IsPaleBlueLabel(MainId id) {
    switch (id) {
    case MainId::标签_单号:
    case MainId::标签_自动查询时间:
    case MainId::标签_倒计时:
    case MainId::标签_倒计时秒:
    case MainId::标签_查询状态:
    case MainId::标签1:
    case MainId::标签2:
    case MainId::标签3:
    case MainId::标签4:
        return true;
    default:
        return false;
    }
}

} // namespace

// The timers have no window yet, since the handle exists only from WM_CREATE, where OnCreate binds
// them again. Their ids run 1 to 5, matching MainTimer, so Timer() can index with id - 1.
MainWindow::MainWindow() : 通用对话框1_("文本文档（*.txt)|*.txt", "txt") {
    for (size_t i = 0; i < timers_.size(); ++i)
        timers_[i] = WindowTimer(nullptr, i + 1);
}

// Destroyed here, not in the base: the destroy handler must still run as this class's.
MainWindow::~MainWindow() {
    DestroyOwnWindow();
}

bool MainWindow::Create() {
    HICON icon = GlobalsBuilt() ? Globals().programIcon : nullptr;
    RegisterWindowClass(kMainWindowClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon, icon);
    // The creation rectangle is the design place and size, limited by the work area;
    // CreateTopLevel runs OnCreate through WM_CREATE before it returns.
    const WindowFit fit = FitAtCreation();
    return CreateTopLevel(kMainWindowClass, kCaption, kMainStyle, WS_EX_APPWINDOW | WS_EX_CONTROLPARENT,
                          ToRect(fit.outer), nullptr);
}

void MainWindow::Show() {
    ShowWindow(Hwnd(), SW_SHOWNORMAL);
    UpdateWindow(Hwnd());
}

HWND MainWindow::Control(MainId id) const {
    // Control ids are consecutive from kFirstMainId: 标签_单号 (1001) is slot 0, and 编辑框1 is the last
    // slot.
    return controls_[static_cast<size_t>(static_cast<int>(id) - kFirstMainId)];
}

WindowTimer& MainWindow::Timer(MainTimer timer) {
    // MainTimer starts at 1, so 时钟1 is timers_[0] and 时钟5 is timers_[4].
    return timers_[static_cast<size_t>(timer) - 1];
}

bool MainWindow::IsShownInTaskbar() const {
    // The window counts as shown in the taskbar unless it has WS_EX_TOOLWINDOW, which
    // SetShownInTaskbar(false) adds.
    return (GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

void MainWindow::SetShownInTaskbar(bool shown) {
    LONG_PTR ex = GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE);
    // Both bits are switched together, so whichever style is wanted never keeps the other one
    // alongside it.
    ex = shown ? (ex | WS_EX_APPWINDOW) & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW)
               : (ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW;
    SetWindowLongPtrW(Hwnd(), GWL_EXSTYLE, ex);
}

void MainWindow::CreateTrayMenu() {
    // The item ids are TrayMenuCommand values; OnCommand checks them before the control ids.
    trayMenu_.Reset(CreatePopupMenu());
    HMENU menu = trayMenu_.Get();
    AppendMenuW(menu, MF_STRING, kMenuOpenPanel, ToWide("打开主面板").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kMenuExit, ToWide("退出").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kMenuGuide, ToWide("使用说明").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kMenuFeedback, ToWide("反馈给作者").c_str());
}

// The creation handler: runs to its end before the window is shown.
void MainWindow::OnCreate() {
    // Now that Hwnd() exists, each slot gets a timer bound to this window under its MainTimer id.
    for (size_t i = 0; i < timers_.size(); ++i)
        timers_[i] = WindowTimer(Hwnd(), i + 1);
    labelBrush_.Reset(CreateSolidBrush(kLabelBackground));
    气球提示框1_.SetOwner(Hwnd());
    CreateControls();
    // The balloon takes the list view's font, which LayOutControls gave it inside CreateControls;
    // before that call there is no font to take.
    气球提示框1_.SetFont(reinterpret_cast<HFONT>(SendMessageW(Control(MainId::超级列表框1), WM_GETFONT, 0, 0)));
    CreateTrayMenu();
    EnableDialogKeys(Hwnd());
    if (GlobalsBuilt() && Globals().programIcon) {
        SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Globals().programIcon));
        SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Globals().programIcon));
    }
    // WM_HOTKEY raises feedback on 标签1 with the hot key's id, and that ends in OnHotKeyFeedback.
    // Feedback raised on 标签_单号 reaches OnTrackingFeedback.
    SetFeedbackHandler(Control(MainId::标签1), [this](int first, int) { OnHotKeyFeedback(first); });
    SetFeedbackHandler(Control(MainId::标签_单号),
                       [this](int first, int second) { OnTrackingFeedback(first, second); });

    // 1-2. The auto query is armed at start-up: ticked (no clicked event) and both timers running.
    Button_SetCheck(Control(MainId::选择框_自动查询), BST_CHECKED);
    Timer(MainTimer::时钟1).SetPeriod(1000);
    Timer(MainTimer::时钟2).SetPeriod(1000);
    // 3. Usage counters: the page control loads the counter page, 时钟5 reads it.
    StartCounterPage();
    Timer(MainTimer::时钟5).SetPeriod(1000);
    // 4. F1, no modifiers; works while other programs have the focus.
    hotKeyId_ = RegisterGlobalHotKey(Hwnd(), 0, VK_F1);
    // 5. Notice feed: the latest version, then the notice, each with its own fetch.
    ReadLatestVersionThenNotice();
    // 6-7. Skin and window alpha.
    ApplySkin();
    // 8. The saved number list replaces the box's text, even when it is missing or empty.
    LoadNumberList();
    // 9. The reminder waits just below the lower right corner of the screen.
    reminder_ = std::make_unique<ReminderWindow>();
    reminder_->Create();
    reminder_->PlaceBelowScreen();
    reminder_->SetDismissHandler([this] { SlideReminder(false); });
    // 10. Connection check and tray icon, on a thread of their own.
    SetTrayRoutineWindow(this);
    StartStartupWorker(Hwnd());
    // 11. Working-set trimming.
    StartTrimTimer(Hwnd(), 1000, true);
}

// Minimise-to-tray: a minimised window leaves the screen and the taskbar for the tray.
void MainWindow::OnPositionChanged() {
    // Runs after every position change. Only a window that is minimised and still visible goes to
    // the tray, so a window already hidden is left alone.
    if (!IsIconic(Hwnd()) || !IsWindowVisible(Hwnd())) return;
    if (GlobalsBuilt())
        AppTray().ShowBalloon("提示：", "程序最小化运行中，鼠标左键单击即可复原！", kBalloonInformation);
    ShowWindow(Hwnd(), SW_HIDE);
    SetShownInTaskbar(false);
}

void MainWindow::OnDestroy() {
    // Set first, so a handler whose message box was still open when destruction began can see on
    // its return that the window is gone.
    destroyed_ = true;
    气球提示框1_.Hide();
    UnregisterGlobalHotKey(Hwnd(), hotKeyId_);
    hotKeyId_ = 0;
    if (GlobalsBuilt()) AppTray().RemoveIcon();
    reminder_.reset();
    SetTrayRoutineWindow(nullptr);
    // Destroying this window ends the program's message loop.
    PostQuitMessage(0);
}

void MainWindow::OnHotKeyFeedback(int hotKeyId) {
    // Id 0 means F1 could not be registered. Any id other than this window's own is ignored.
    if (hotKeyId == 0 || hotKeyId != hotKeyId_) return;
    SetShownInTaskbar(true);
    ShowWindow(Hwnd(), SW_SHOWNORMAL);
    // Topmost, then back to normal after kHotKeyTopmostMs: the window comes above whatever is in
    // front but does not stay on top. Sleep blocks this thread meanwhile.
    SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Sleep(kHotKeyTopmostMs);
    SetWindowPos(Hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void MainWindow::OnNumbersFocusGained() {
    HWND box = Control(MainId::编辑框_单号);
    std::string text = GetText(box);
    // The placeholder is recognised by two phrases of kNumbersPlaceholder, so focusing the box
    // clears the placeholder but keeps anything the user typed.
    if (ContainsText(text, "请将要") || ContainsText(text, "涉及多个单号")) SetText(box, "");
}

void MainWindow::OnNumbersFocusLost() {
    HWND box = Control(MainId::编辑框_单号);
    // An emptied box shows the placeholder again once the focus leaves it.
    if (GetWindowTextLengthW(box) == 0) SetText(box, kNumbersPlaceholder);
}

void MainWindow::OnRowSelected(int row) {
    气球提示框1_.Hide(); // it showed the route of the row selected before
    HWND box = Control(MainId::编辑框_单号);
    SetFocus(box);
    // Column 1 is the number column. FindText's result counts from 1 with 0 for not found, so a
    // number at the very start (1) selects from byte 0, and one that is absent selects nothing.
    std::string number = TableCell(Control(MainId::超级列表框1), row, 1);
    int position = FindText(GetText(box), number);
    if (position > 0) SelectTextBytes(box, static_cast<size_t>(position - 1), number.size());
}

void MainWindow::OnOpenPanel() {
    // A visible panel is left as it is; a hidden one gets its taskbar button back and is restored
    // from the minimised state.
    if (IsWindowVisible(Hwnd())) return;
    SetShownInTaskbar(true);
    ShowWindow(Hwnd(), SW_RESTORE);
}

void MainWindow::OnExit() {
    DestroyWindow(Hwnd());
}

void MainWindow::SlideReminder(bool in) {
    // The direction is kept in the globals as 1 for in and 0 for out. Forgetting slidePlaces_
    // makes SlidePlaces work out this slide's goals again. A 1 ms period makes 时钟3 fire as often
    // as the system allows.
    if (GlobalsBuilt()) Globals().slideDirection = in ? 1 : 0;
    slidePlaces_.reset();
    Timer(MainTimer::时钟3).SetPeriod(1);
}

// One pixel a tick: up until the bottom edge is 30 pixels above the work area's (the screen's,
// unless the taskbar is at the bottom), down until the top edge reaches the screen's bottom. At
// the goal the timer stops until the next request.
void MainWindow::OnSlideTick() {
    if (!reminder_ || !GlobalsBuilt()) return;
    HWND reminder = reminder_->Hwnd();
    RECT r;
    GetWindowRect(reminder, &r);
    const ReminderPlaces places = SlidePlaces();
    int top = r.top;
    if (Globals().slideDirection == 1) {
        // Each tick moves one pixel toward the goal. With goalTop 700 and top 702, the ticks give
        // 701, then 700, and the next tick finds no move.
        if (top > places.goalTop) top -= 1;
    } else if (top < places.hiddenTop) {
        top += 1;
    }
    // An unchanged top means the goal has been reached, so the timer stops until SlideReminder
    // starts it again.
    if (top == r.top) {
        Timer(MainTimer::时钟3).SetPeriod(0);
        return;
    }
    SetWindowPos(reminder, nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::OnCommand(int id, int code) {
    switch (id) {
    case IDCANCEL: // Esc, when the focused control does not take the key itself
        SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
        return;
    // Tray commands (from 40001) are checked first; they lie outside the control ids, which start
    // at 1001.
    case kMenuOpenPanel:
        OnOpenPanel();
        return;
    case kMenuExit:
        OnExit();
        return;
    case kMenuGuide:
        OnGuideMenu();
        return;
    case kMenuFeedback:
        OnFeedbackMenu();
        return;
    }
    // Of each control's notifications, only the codes checked here do anything; all others are
    // dropped.
    switch (static_cast<MainId>(id)) {
    case MainId::编辑框_单号:
        if (code == EN_SETFOCUS) OnNumbersFocusGained();
        if (code == EN_KILLFOCUS) OnNumbersFocusLost();
        return;
    case MainId::按钮_查一下:
        if (code == BN_CLICKED) OnQueryButton();
        return;
    case MainId::选择框_自动查询:
        if (code == BN_CLICKED) OnAutoQueryClicked();
        return;
    case MainId::按钮_导入单号:
        if (code == BN_CLICKED) OnImportNumbers();
        return;
    case MainId::按钮_导出:
        if (code == BN_CLICKED) OnExportTable();
        return;
    case MainId::透明标签6:
        if (code == STN_CLICKED) OnNoticePressed();
        return;
    default:
        return;
    }
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom != static_cast<UINT_PTR>(MainId::超级列表框1)) return 0;
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // A row counts as newly selected only if its state changed and the selected bit went from
        // clear to set. The old row losing its selection is ignored, and so is iItem -1, which
        // covers every item at once.
        bool nowSelected =
            (change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
        if (nowSelected && change.iItem >= 0) OnRowSelected(change.iItem);
    } else if (header.code == NM_DBLCLK) {
        OnRowDoubleClicked();
    } else if (header.code == NM_CUSTOMDRAW) {
        // The custom-draw answer is returned as the message result, because the list view decides
        // what to draw next from it.
        return AnswerTableCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
    }
    return 0;
}

void MainWindow::OnTimer(UINT_PTR id) {
    // The one-shot counter timer is checked first because its id, 0x5235, lies outside MainTimer's
    // 1 to 5.
    if (id == kCounterReadTimerId) return OnCounterPageSettled();
    switch (static_cast<MainTimer>(id)) {
    case MainTimer::时钟1:
        OnCountdownTick();
        return;
    case MainTimer::时钟2:
        OnRunWaitTick();
        return;
    case MainTimer::时钟3:
        OnSlideTick();
        return;
    case MainTimer::时钟5:
        OnCounterTick();
        return;
    case MainTimer::时钟4:
        return; // no handler
    }
}

LRESULT MainWindow::OnColourStatic(HDC dc, HWND control) {
    if (!IsPaleBlueLabel(static_cast<MainId>(GetDlgCtrlID(control))))
        return DefaultProc(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    // The text background gets the same colour as the brush, so the text cell and the rest of the
    // label match.
    SetBkColor(dc, kLabelBackground);
    return reinterpret_cast<LRESULT>(labelBrush_.Get());
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        // Default handling comes first, so WM_SIZE and WM_MOVE are sent before OnPositionChanged
        // looks at the new state.
        LRESULT result = DefaultProc(message, wParam, lParam);
        OnPositionChanged();
        return result;
    }
    case WM_CLOSE: // refused: the window goes to the tray instead
        ShowWindow(Hwnd(), SW_MINIMIZE);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case kMsgFeedText:
        OnFeedText(wParam, lParam);
        return 0;
    case kMsgDestroySelf:
        // DestroyWindow works only on the thread that created the window; this message lets a
        // sender elsewhere have it run here.
        DestroyWindow(Hwnd());
        return 0;
    case kMsgStartupOnline:
        ShowStartupTrayIcon(Hwnd());
        return 0;
    case WM_HOTKEY:
        // Only ids handed out by RegisterGlobalHotKey are passed on. OnHotKeyFeedback then checks
        // them against hotKeyId_.
        if (IsHandedOutHotKeyId(static_cast<int>(wParam)))
            RaiseFeedback(Control(MainId::标签1), static_cast<int>(wParam), 0);
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    }
    // Work-area changes are checked after the switch because IsWorkAreaChange judges them by more
    // than the message id.
    if (IsWorkAreaChange(message, wParam)) {
        OnWorkAreaChange(message, wParam, lParam);
        return 0;
    }
    return DefaultProc(message, wParam, lParam);
}

} // namespace radar
