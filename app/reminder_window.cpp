/*
 * Builds the reminder popup and turns its two dismiss gestures into one callback. Create makes the
 * window at its hidden place below the screen, then the title label, the read-only text box and
 * the close label, gives each its font, and subclasses the text box so that double-clicks reach
 * the window. HandleMessage colours the title, and reports either a double-click in the text or a
 * click on the close label through onDismiss_. PlaceBelowScreen moves the window back to its
 * hidden place, keeping its current size.
 */
#include "app/reminder_window.h"

#include <commctrl.h>

#include "app/palette.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/font.h"
#include "win/subclass.h"
#include "win/work_area.h"

namespace radar {

namespace {

// Private message that the text box's subclass posts to the reminder window; HandleMessage treats
// it as a dismissal.
constexpr UINT kMsgTextDoubleClicked = WM_APP + 10;

// The text box tells its window about a double-click, which an edit box does not do itself.
LRESULT CALLBACK TextBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_LBUTTONDBLCLK) PostMessageW(GetParent(hwnd), kMsgTextDoubleClicked, 0, 0);
    // The edit box still gets the double-click afterwards, so its own handling of it is kept.
    return CallNextSubclass(hwnd, message, wParam, lParam);
}

} // namespace

ReminderWindow::~ReminderWindow() {
    DestroyOwnWindow();
}

bool ReminderWindow::Create() {
    RegisterWindowClass(kReminderWindowClass, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr, nullptr);
    RegisterTransparentLabelClass();
    // Below the screen from the start, so it never shows anywhere else; a tool window without a
    // taskbar button, above other windows.
    const int width = Scale(kReminderWidth);
    const int height = Scale(kReminderHeight);
    // The window is created at hiddenTop, so its first position is already below the screen.
    const ReminderPlaces places = ReminderPlacesOn(PrimaryAreas(), width, height, 0);
    RECT outer{places.left, places.hiddenTop, places.left + width, places.hiddenTop + height};
    if (!CreateTopLevel(kReminderWindowClass, "青禾包裹雷达提醒您", WS_POPUP | WS_CLIPCHILDREN,
                        WS_EX_TOOLWINDOW | WS_EX_TOPMOST, outer, nullptr))
        return false;
    titleBrush_.Reset(CreateSolidBrush(kLabelBackground));
    fonts_.push_back(CreateUiFont("黑体", 16, true));
    fonts_.push_back(CreateUiFont("宋体", 14, false));
    fonts_.push_back(CreateUiFont("宋体", 14, true));
    controls_[0] = CreateControl(Hwnd(), L"STATIC", "青禾包裹雷达提醒您", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 0, 0,
                                 0, 304, 40, static_cast<int>(ReminderId::标签1));
    controls_[1] = CreateControl(
        Hwnd(), L"EDIT", "", WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0,
        1, 41, 303, 239, static_cast<int>(ReminderId::编辑框1));
    controls_[2] = CreateControl(Hwnd(), kTransparentLabelClass, "关闭", WS_VISIBLE, 0, 256, 232, 40, 32,
                                 static_cast<int>(ReminderId::透明标签1));
    // Fonts are pushed in control order, so font i goes to control i: bold 16 to the title, plain
    // 14 to the text, bold 14 to the close label.
    for (size_t i = 0; i < controls_.size(); ++i)
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[i].Get()), FALSE);
    AddSubclass(controls_[1], TextBoxProc, 1, 0);
    // The close label sits on top of the text box.
    SetWindowPos(controls_[2], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Shown without being activated, so focus is not taken from whatever the user is working in.
    ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
    return true;
}

void ReminderWindow::PlaceBelowScreen() {
    RECT r;
    GetWindowRect(Hwnd(), &r);
    // Uses the window's current size, so the size scaled in Create is kept when it is moved back.
    const ReminderPlaces places = ReminderPlacesOn(PrimaryAreas(), r.right - r.left, r.bottom - r.top, 0);
    SetWindowPos(Hwnd(), nullptr, places.left, places.hiddenTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND ReminderWindow::Control(ReminderId id) const {
    // Ids run on from 2001 in control order, so the id minus 2001 is the index: 透明标签1 (2003) gives
    // controls_[2].
    return controls_[static_cast<size_t>(static_cast<int>(id) - static_cast<int>(ReminderId::标签1))];
}

LRESULT ReminderWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the title label gets kLabelBackground; the returned brush paints the rest of its
    // background.
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == controls_[0]) {
        SetBkColor(reinterpret_cast<HDC>(wParam), kLabelBackground);
        return reinterpret_cast<LRESULT>(titleBrush_.Get());
    }
    // Either the text box's posted double-click, or a click notification whose low word is the
    // close label's id 2003.
    bool dismissed = message == kMsgTextDoubleClicked || (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED &&
                                                          LOWORD(wParam) == static_cast<int>(ReminderId::透明标签1));
    if (dismissed) {
        if (onDismiss_) onDismiss_();
        return 0;
    }
    return DefaultProc(message, wParam, lParam);
}

} // namespace radar
