/*
 * Wraps a tooltip control in balloon style that tracks a point on the screen. Make creates it at
 * the first Show and registers one tracking tool for owner_. Show sets the text and position,
 * activates the tool and starts a timer that hides it; Hide deactivates the tool. A window
 * property leads the timer callback back to this object, and a subclass lets go of the handle when
 * the tooltip is destroyed. textW_ holds the shown text, since the tool's text pointer points into
 * it, and an empty textW_ means hidden.
 */
#include "win/balloon_tip.h"

#include "win/code_page.h"

namespace radar {

namespace {
constexpr UINT_PTR kHideTimerId = 1;
// How long a shown balloon stays before HideTimer hides it: 20 seconds.
constexpr UINT kShownMs = 20000;
constexpr int kMaxWidth = 640;
constexpr wchar_t kOwnerProperty[] = L"RadarBalloonTip";
constexpr UINT_PTR kTipSubclass = 1;
} // namespace

// Removes the timer, property and subclass so that no callback reaches this object after it is
// gone. If the tooltip was destroyed first, tip_ is already empty.
BalloonTip::~BalloonTip() {
    if (tip_) {
        KillTimer(tip_.Get(), kHideTimerId);
        RemovePropW(tip_.Get(), kOwnerProperty);
        RemoveWindowSubclass(tip_.Get(), TipProc, kTipSubclass);
    }
}

// The tooltip goes with its owner: from then on this object holds no handle of it, so it never
// acts on a handle that names no window of ours any more.
LRESULT CALLBACK BalloonTip::TipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(tip, TipProc, kTipSubclass);
        auto* balloon = reinterpret_cast<BalloonTip*>(data);
        // Only the tooltip this object still holds is let go of.
        if (balloon->tip_.Get() == tip) {
            balloon->tip_.Release();
            balloon->textW_.clear();
        }
    }
    return DefSubclassProc(tip, message, wParam, lParam);
}

bool BalloonTip::Make() {
    if (tip_) return true;
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip) return false;
    tip_.Reset(tip);
    // HideTimer finds this object through this property.
    SetPropW(tip, kOwnerProperty, this);
    SetWindowSubclass(tip, TipProc, kTipSubclass, reinterpret_cast<DWORD_PTR>(this));
    tool_ = TOOLINFOW{};
    tool_.cbSize = sizeof(tool_);
    // Absolute tracking puts the balloon's tip at the point Show gives; transparency lets clicks
    // through to the window below.
    tool_.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND | TTF_TRANSPARENT;
    tool_.hwnd = owner_;
    tool_.uId = reinterpret_cast<UINT_PTR>(owner_);
    tool_.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool_));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kMaxWidth);
    if (font_) SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return true;
}

void BalloonTip::SetFont(HFONT font) {
    font_ = font;
    if (tip_ && IsWindow(tip_.Get())) SendMessageW(tip_.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void BalloonTip::Show(POINT screenPoint, const std::string& text) {
    if (!Make()) return;
    // Hide kills any running timer, so the 20 seconds start again with each Show.
    Hide();
    textW_ = ToWide(text);
    // The control reads the text through this pointer, so textW_ must stay unchanged while the
    // balloon is shown.
    tool_.lpszText = textW_.data();
    SendMessageW(tip_.Get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool_));
    SendMessageW(tip_.Get(), TTM_TRACKPOSITION, 0, MAKELPARAM(screenPoint.x, screenPoint.y));
    SendMessageW(tip_.Get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool_));
    SetTimer(tip_.Get(), kHideTimerId, kShownMs, HideTimer);
}

void BalloonTip::Hide() {
    if (!tip_) return;
    KillTimer(tip_.Get(), kHideTimerId);
    SendMessageW(tip_.Get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool_));
    textW_.clear();
}

bool BalloonTip::IsShown() const {
    return tip_ && IsWindowVisible(tip_.Get()) && !textW_.empty();
}

std::string BalloonTip::Text() const {
    if (!IsShown()) return {};
    // What the control itself holds, not our copy of it.
    std::wstring buffer(textW_.size() + 64, L'\0');
    TOOLINFOW info = tool_;
    info.lpszText = buffer.data();
    SendMessageW(tip_.Get(), TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&info));
    // Cut at the first zero the control wrote.
    buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
    return ToGbk(buffer);
}

void CALLBACK BalloonTip::HideTimer(HWND tip, UINT, UINT_PTR, DWORD) {
    // A window without the property gives null and is ignored.
    if (auto* balloon = static_cast<BalloonTip*>(GetPropW(tip, kOwnerProperty))) balloon->Hide();
}

} // namespace radar
