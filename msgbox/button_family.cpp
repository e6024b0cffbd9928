/*
 * Skins push buttons by making them owner-drawn and subclassing them with ButtonProc; radio and
 * check buttons are painted by painters registered for each kind. Each button's state (pressed,
 * focused, text and font) is kept in a ButtonRecord in its dialog's record. The record is reached
 * under EngineLock by using the window's kNumber property as a 1-based index. FindButton hands out
 * a copy so that painting runs without the lock, while ChangeButton edits the record in place
 * under the lock. PaintButton sends push buttons to PaintPushButton and every other kind to its
 * registered painter.
 */
#include "msgbox/button_family.h"

#include <map>
#include <mutex>

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_font.h"
#include "gdiplus/plus_path.h"
#include "gdiplus/plus_pen.h"
#include "gdiplus/plus_string_format.h"
#include "msgbox/control_families.h"
#include "msgbox/family_paint.h"
#include "msgbox/skin_paint.h"
#include "win/code_page.h"

namespace radar {

namespace {

// Guards only the painter map and is separate from EngineLock. Being a function-local static, it
// is built on first use, and C++ makes that thread-safe.
std::mutex& PainterLock() {
    static std::mutex lock;
    return lock;
}

// Keyed by button kind; a kind with no entry is not painted at all.
std::map<int, ButtonPainter>& Painters() {
    static std::map<int, ButtonPainter> painters;
    return painters;
}

} // namespace

// A copy of the control's record, taken under the lock: the list may grow meanwhile.
bool FindButton(HWND window, ButtonRecord& copy) {
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = RecordOfControl(window);
    if (!record) return false;
    // The number is 1-based: kNumber 3 reads buttons[2]. A 0, an index past the end, or a slot now
    // holding another window all return false.
    const size_t index = static_cast<size_t>(IntProp(window, prop::kNumber));
    auto& buttons = record->families.buttons;
    if (index < 1 || index > buttons.size() || buttons[index - 1].window != window) return false;
    copy = buttons[index - 1];
    return true;
}

namespace {

// Uses the same lookup as FindButton, but change runs on the stored record while the lock is held;
// a window that is no longer found is ignored without error.
template <class Change> void ChangeButton(HWND window, Change change) {
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = RecordOfControl(window);
    if (!record) return;
    const size_t index = static_cast<size_t>(IntProp(window, prop::kNumber));
    auto& buttons = record->families.buttons;
    if (index >= 1 && index <= buttons.size() && buttons[index - 1].window == window) change(buttons[index - 1]);
}

// Paints outside WM_PAINT, on the control's own DC.
void RepaintNow(HWND window, UINT state) {
    // Paints from a copy of the record, so the DC work runs without EngineLock.
    ButtonRecord button;
    if (!FindButton(window, button)) return;
    HDC dc = GetDC(window);
    PaintButton(button, dc, state);
    ReleaseDC(window, dc);
}

// The state with no hover or press: only focus and disabled are kept.
UINT RestingState(const ButtonRecord& button) {
    UINT state = button.focused ? kStateFocus : 0;
    if (!IsWindowEnabled(button.window)) state |= kStateDisabled;
    return state;
}

} // namespace

// Replaces any painter already set for the kind. A null painter leaves the kind unpainted, because
// PaintButton checks for null before calling.
void SetButtonPainter(int kind, ButtonPainter painter) {
    std::lock_guard lock(PainterLock());
    Painters()[kind] = painter;
}

void PushButtonPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    if (!Skin().skinControls) return;
    for (HWND button : DirectChildren(parent, L"BUTTON")) {
        const auto style = static_cast<uint32_t>(GetWindowLongPtrW(button, GWL_STYLE));
        if (!IsPushButtonStyle(style)) continue;
        // The lock is taken for each button in turn and the record is looked up again each time;
        // buttons that are already registered are skipped, so running the pass twice registers
        // each button only once.
        std::lock_guard lock(EngineLock());
        DialogSkinRecord* record = DialogList().At(dialogNumber);
        if (!record || IsRegistered(record->families.buttons, button)) continue;
        ButtonRecord entry;
        entry.window = button;
        entry.kind = kButtonPush;
        entry.text = WindowTextGbk(button);
        entry.focused = GetFocus() == button;
        entry.font = ControlFontInfo(button);
        RegisterControl(record->families.buttons, std::move(entry), dialogNumber, ButtonProc);
        // The low four bits of a button style hold its type; they are replaced with BS_OWNERDRAW
        // (0xB), so BS_DEFPUSHBUTTON (1) becomes owner-drawn and the other style bits are kept.
        SetWindowLongPtrW(button, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFu) | BS_OWNERDRAW));
    }
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCDESTROY is handled before the lookup so the registration is removed; windows that are
    // not found go straight to the previous procedure.
    if (message == WM_NCDESTROY) return ForgetControl(window, message, wParam, lParam);
    ButtonRecord button;
    if (!FindButton(window, button)) return CallPrevious(window, message, wParam, lParam);
    const bool toggles = button.kind == kButtonRadio || button.kind == kButtonCheck;
    switch (message) {
    case WM_MOUSEMOVE:
        // The button is repainted hot only when HoverMove returns true, not on every mouse move.
        if (HoverMove(window, static_cast<int>(IntProp(window, prop::kNumber)), kFamilyButton))
            RepaintNow(window, kStateHot | (IsWindowEnabled(window) ? 0 : kStateDisabled));
        return CallPrevious(window, message, wParam, lParam);
    case WM_MOUSELEAVE:
        HoverLeave(window);
        RepaintNow(window, RestingState(button));
        return CallPrevious(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // For toggles, the previous procedure runs first so the new check state is set before the
        // immediate repaint, and then DefWindowProcW gets the message too.
        ChangeButton(window, [](ButtonRecord& b) { b.pressed = true; });
        if (toggles) {
            CallPrevious(window, message, wParam, lParam);
            RepaintNow(window, button.kind == kButtonRadio ? 1 : 0);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return CallPrevious(window, message, wParam, lParam);
    case WM_LBUTTONUP:
        ChangeButton(window, [](ButtonRecord& b) { b.pressed = false; });
        HoverLeave(window);
        return CallPrevious(window, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // Returning 0 without calling the previous procedure means the double click is dropped
        // entirely.
        return 0; // a double click is not a second click
    case BM_SETSTATE:
        // While the mouse is down, a request to clear the pushed state is dropped, so the button
        // stays pressed until WM_LBUTTONUP clears pressed.
        if (wParam == 0 && button.pressed) return 0;
        return CallPrevious(window, message, wParam, lParam);
    case BM_SETSTYLE:
        // The dialog manager restyles its default button as the box comes up; a push
        // button stays owner-drawn or it would show an unpainted hole.
        if (button.kind == kButtonPush) wParam = (wParam & ~0xFu) | BS_OWNERDRAW;
        return CallPrevious(window, message, wParam, lParam);
    case BM_SETCHECK:
        if (toggles) {
            CallPrevious(window, message, wParam, lParam);
            RepaintNow(window, button.kind == kButtonRadio ? 1 : 0);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return CallPrevious(window, message, wParam, lParam);
    case WM_KEYDOWN:
        if (toggles && wParam == VK_SPACE) {
            CallPrevious(window, message, wParam, lParam);
            RepaintNow(window, button.kind == kButtonRadio ? 1 : 0);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return CallPrevious(window, message, wParam, lParam);
    case WM_SETFOCUS:
        ChangeButton(window, [](ButtonRecord& b) { b.focused = true; });
        return CallPrevious(window, message, wParam, lParam);
    case WM_KILLFOCUS:
        ChangeButton(window, [](ButtonRecord& b) { b.focused = false; });
        return CallPrevious(window, message, wParam, lParam);
    case WM_SETTEXT: {
        // A null lParam gives empty text. The record is updated before the previous procedure
        // runs, so the next paint uses the new GBK text.
        std::string text = lParam ? ToGbk(reinterpret_cast<const wchar_t*>(lParam)) : std::string();
        ChangeButton(window, [&text](ButtonRecord& b) { b.text = text; });
        return CallPrevious(window, message, wParam, lParam);
    }
    case WM_PAINT:
        // A toggle paints itself inside BeginPaint and EndPaint with state 0; DefWindowProcW then
        // gets the WM_PAINT after the update region has been validated.
        if (toggles) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintButton(button, dc, 0);
            EndPaint(window, &paint);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return CallPrevious(window, message, wParam, lParam);
    case WM_ERASEBKGND: {
        // The background is not filled: the DC is only set up for transparent text in the
        // control's colour, and 1 reports the erase as done.
        auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ControlTextColour(window));
        return 1;
    }
    case WM_NCPAINT:
        // Returning 1 without the previous procedure means no non-client frame is drawn.
        return 1;
    case WM_MOVE:
        // A see-through button must repaint over its new background after it moves, so the whole
        // window is invalidated with erase.
        InvalidateRect(window, nullptr, TRUE);
        return CallPrevious(window, message, wParam, lParam);
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

void PaintButton(const ButtonRecord& button, HDC target, UINT state) {
    if (button.kind == kButtonPush) {
        PaintPushButton(button, target, state);
        return;
    }
    // The painter is copied out under the lock and called after the lock is released, so a painter
    // may itself call SetButtonPainter without deadlock.
    ButtonPainter painter = nullptr;
    {
        std::lock_guard lock(PainterLock());
        auto found = Painters().find(button.kind);
        if (found != Painters().end()) painter = found->second;
    }
    if (painter) painter(button, target, state);
}

// Draws in layers onto a canvas: a translucent white body, then either a flat silver disabled face
// or a shaded face with gloss, a state outline and a press inset, and finally the text.
void PaintPushButton(const ButtonRecord& button, HDC target, UINT state) {
    ControlCanvas canvas(button.window);
    if (!canvas.Valid()) return;
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float x = 0, y = 0, w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());

    PlusPath body;
    body.Create();
    AddRoundRectPath(body, x, y, w - 1, h - 1, 5);
    PlusSolidBrush base(ColorToArgb(0xFFFFFF, 120));
    g.FillPath(base, body);

    if (state & kStateDisabled) {
        PlusSolidBrush silver(ColorToArgb(0xC0C0C0, 255));
        // The silver fills the full rectangle, not just the rounded body, and covers the base
        // fill.
        g.FillRectangle(silver, x, y, w, h);
        PlusPath edge;
        edge.Create();
        AddRoundRectPath(edge, x, y, w - 1, h - 1, 5);
        PlusPen pen(ColorToArgb(0, 80), 1);
        g.DrawPath(pen, edge);
    } else {
        PlusLinearBrush shade({x, y}, {x, y + h - 1}, ColorToArgb(0xFFFFFF, 0), ColorToArgb(0x808080, 60));
        g.FillPath(shade, body);
        PlusPath gloss;
        gloss.Create();
        // The gloss covers the top half, with its height truncated: an h of 25 gives 12.
        AddTopRoundPath(gloss, x, y, w - 1, static_cast<float>(static_cast<int>(h * 0.5f)), 5);
        PlusLinearBrush shine({x, y}, {x, y + h * 0.5f}, ColorToArgb(0xFFFFFF, 50), ColorToArgb(0xFFFFFF, 10));
        g.FillPath(shine, gloss);

        if (state & kStateHot) {
            PlusLinearBrush first({x, y}, {x, y + h - 1}, ColorToArgb(accent, 60), ColorToArgb(0xFFFFFF, 80));
            g.FillPath(first, body);
            PlusLinearBrush second({x, y}, {x, y + h - 1}, ColorToArgb(0xFFFFFF, 100), ColorToArgb(accent, 30));
            g.FillPath(second, body);
            PlusPen dark(ColorToArgb(0, 150), 1);
            g.DrawPath(dark, body);
            PlusPen tint(ColorToArgb(accent, 100), 1);
            g.DrawPath(tint, body);
        } else if (state & kStateFocus) {
            // Clipping to the body keeps the glow inside the outline; the clip is reset before the
            // outline is drawn so the outline itself is not cut.
            g.SetClipPath(body);
            StrokeInnerGlow(g, body, 3, accent, 120);
            g.ResetClip();
            PlusPen dark(ColorToArgb(0, 80), 1);
            g.DrawPath(dark, body);
        } else {
            PlusPen dark(ColorToArgb(0, 120), 1);
            g.DrawPath(dark, body);
        }
        if (state & kStatePressed) {
            PlusPath inset;
            inset.Create();
            // The inset sits 2 pixels in from the top left and is drawn over the state outline.
            AddRoundRectPath(inset, x + 2, y + 2, w - 3, h - 3, 5);
            PlusLinearBrush press({2, 2}, {2, h - 2}, ColorToArgb(accent, 60), ColorToArgb(0xFFFFFF, 100));
            g.FillPath(press, inset);
        }
    }

    // The box is shifted down by 2 pixels but keeps the full height h.
    const PlusRect textBox{0, 2, w, h};
    // A non-negative textColour is used as the halo colour for DrawControlText; a negative one
    // selects plain centred GDI+ text.
    if (button.textColour >= 0) {
        TextStyle style;
        style.textColour = ControlTextColour(button.window);
        style.haloColour = static_cast<COLORREF>(button.textColour);
        style.factor = 4;
        style.fontName = button.font.name;
        style.size = button.font.size;
        style.fontStyle = button.font.style;
        style.alignment = 1;
        style.lineAlignment = 1;
        DrawControlText(g, button.text, {textBox.x, textBox.y, textBox.width, textBox.height}, style);
    } else {
        PlusFont font;
        // The size is in world units, so it scales with any graphics transform;
        // kPlusHotkeyPrefixShow underlines the letter after an ampersand.
        font.CreateFromName(button.font.name, button.font.size, button.font.style, kPlusUnitWorld);
        PlusStringFormat format;
        format.Create();
        format.SetAlignment(kPlusAlignCenter);
        format.SetLineAlignment(kPlusAlignCenter);
        format.SetHotkeyPrefix(kPlusHotkeyPrefixShow);
        PlusSolidBrush ink(ColorToArgb(ControlTextColour(button.window), 255));
        g.DrawString(button.text, font, textBox, &format, ink);
    }
    canvas.Finish(target);
}

} // namespace radar
