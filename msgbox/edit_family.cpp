/*
 * Skins the Edit and ComboBox children of a dialog. EditAndComboPass registers each one once in
 * the dialog's family lists, subclasses it with EditProc or ComboProc and gives it a colour-key
 * brush. Edits with scroll bars also get scroll overlays. An edit is painted in two parts:
 * PaintEdit lays the client area on a canvas together with the system's own layer, and
 * PaintEditFrame draws the border through PaintBorderFrame on the window DC. Combo boxes are drawn
 * whole by PaintCombo. CurrentState turns focus, enablement and the dialog's hover record into the
 * state bits both painters read.
 */
#include "msgbox/edit_family.h"

#include "assets/assets.h"
#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_pen.h"
#include "msgbox/control_families.h"
#include "msgbox/family_paint.h"
#include "msgbox/scroll_overlay.h"
#include "msgbox/simple_family.h"
#include "msgbox/skin_paint.h"
#include "win/code_page.h"

namespace radar {

namespace {

void RepaintEdit(HWND edit) {
    // The state is read first; the caret is hidden around the client repaint because this drawing
    // runs outside WM_PAINT, and the frame follows on the window DC.
    const UINT state = CurrentState(edit, kFamilyEdit);
    HideCaret(edit);
    HDC dc = GetDC(edit);
    PaintEdit(edit, dc, state);
    ReleaseDC(edit, dc);
    ShowCaret(edit);
    PaintEditFrame(edit, state);
}

void RepaintCombo(HWND combo) { RepaintControl(combo, kFamilyCombo, PaintCombo); }

void EnsureKeyBrush(HWND control) {
    // One brush per control, created on first need and deleted by DeleteControlObjects when the
    // control is destroyed.
    if (!GetPropW(control, prop::kDrawObject)) SetPropW(control, prop::kDrawObject, CreateSolidBrush(kColourKey));
}

} // namespace

UINT CurrentState(HWND control, int family) {
    UINT state = 0;
    // IsChild counts focus inside the control too, so a combo box whose edit child has the focus
    // reads as focused.
    if (GetFocus() == control || IsChild(control, GetFocus())) state |= kStateFocus;
    if (!IsWindowEnabled(control)) state |= kStateDisabled;
    std::lock_guard lock(EngineLock());
    // Hot only when the dialog's last hot family is this one and its last drawn hot number is this
    // control's nonzero number: an edit numbered 2 is hot while lastHotFamily is kFamilyEdit and
    // lastDrawnHot is 2.
    if (DialogSkinRecord* record = RecordOfControl(control))
        if (record->hover.lastHotFamily == family && record->hover.lastDrawnHot != 0 &&
            record->hover.lastDrawnHot == IntProp(control, prop::kNumber))
            state |= kStateHot;
    return state;
}

void DeleteControlObjects(HWND control) {
    if (HANDLE object = RemovePropW(control, prop::kDrawObject)) DeleteObject(object);
    if (HANDLE object = RemovePropW(control, prop::kImageObject)) DeleteObject(object);
}

void EditAndComboPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    if (!Skin().skinControls) return;
    for (HWND edit : DirectChildren(parent, L"Edit")) {
        // The lock is taken per control and the record is looked up again by number each time; a
        // control already registered, as on a repeat pass, is skipped.
        std::lock_guard lock(EngineLock());
        DialogSkinRecord* record = DialogList().At(dialogNumber);
        if (!record || IsRegistered(record->families.edits, edit)) continue;
        EditRecord entry;
        entry.window = edit;
        RegisterControl(record->families.edits, entry, dialogNumber, EditProc);
        SetIntProp(edit, prop::kTextColour, 0);
        EnsureKeyBrush(edit);
        const auto style = static_cast<uint32_t>(GetWindowLongPtrW(edit, GWL_STYLE));
        // Numbers are 1-based, so the entry just registered sits at its number minus one.
        EditRecord& kept = record->families.edits[static_cast<size_t>(IntProp(edit, prop::kNumber) - 1)];
        if (style & WS_VSCROLL) kept.verticalOverlay = CreateScrollOverlay(edit, SB_VERT);
        if (style & WS_HSCROLL) kept.horizontalOverlay = CreateScrollOverlay(edit, SB_HORZ);
    }
    for (HWND combo : DirectChildren(parent, L"ComboBox")) {
        // The current item's text becomes the window text, which the painter draws.
        const LRESULT current = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (current != CB_ERR) {
            const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, current, 0);
            if (length != CB_ERR) {
                // The length excludes the terminator, so one more character is allocated for it.
                std::wstring text(static_cast<size_t>(length) + 1, L'\0');
                SendMessageW(combo, CB_GETLBTEXT, current, reinterpret_cast<LPARAM>(text.data()));
                SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            }
        }
        // The sends above run before the lock is taken; on a later pass the combo is already
        // subclassed, and ComboProc's repaint after WM_SETTEXT reaches CurrentState, which takes
        // the engine lock itself.
        std::lock_guard lock(EngineLock());
        DialogSkinRecord* record = DialogList().At(dialogNumber);
        if (!record || IsRegistered(record->families.combos, combo)) continue;
        ComboRecord entry;
        entry.window = combo;
        RegisterControl(record->families.combos, entry, dialogNumber, ComboProc);
        EnsureKeyBrush(combo);
        // Its own edit child stays the system's while combo edit skinning is off.
        if (Skin().comboEditSkinning) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            // A drop-down list reports the combo itself as its item window and is skipped, as is
            // an edit that is already registered.
            if (GetComboBoxInfo(combo, &info) && info.hwndItem && info.hwndItem != combo &&
                !IsRegistered(record->families.edits, info.hwndItem)) {
                EditRecord edit;
                edit.window = info.hwndItem;
                RegisterControl(record->families.edits, edit, dialogNumber, EditProc);
                EnsureKeyBrush(info.hwndItem);
            }
        }
    }
}

void PaintEdit(HWND edit, HDC target, UINT state) {
    ControlCanvas canvas(edit);
    if (!canvas.Valid()) return;
    NotePaint(edit, state);
    PlusGraphics& g = canvas.Graphics();
    // The fill covers the whole canvas, and a disabled edit gets a grey layer on top of it.
    PlusSolidBrush fill(FillColour(edit));
    g.FillRectangle(fill, 0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height()));
    if (state & kStateDisabled) {
        PlusSolidBrush grey(ColorToArgb(0xC0C0C0, 120));
        g.FillRectangle(grey, 0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height()));
    }
    // Pending GDI+ drawing is flushed before DrawSystemLayer works on the same DC, so the system
    // layer lands over the fill rather than under it.
    g.Flush();
    DrawSystemLayer(edit, canvas.Dc(), canvas.Width(), canvas.Height());
    canvas.Finish(target);
}

void PaintEditFrame(HWND edit, UINT state) {
    const COLORREF accent = Skin().accentColour;
    // Disabled wins over hot and hot over focus: a focused edit under the pointer takes the accent
    // at alpha 200.
    PlusArgb colour = ColorToArgb(0, 90);
    if (state & kStateDisabled)
        colour = ColorToArgb(0, 60);
    else if (state & kStateHot)
        colour = ColorToArgb(accent, 200);
    else if (state & kStateFocus)
        colour = ColorToArgb(accent, 150);
    PaintBorderFrame(edit, colour, 1, 0);
}

void PaintBorderFrame(HWND control, PlusArgb colour, float width, PlusArgb outer) {
    RECT window{}, client{};
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    const int w = window.right - window.left, h = window.bottom - window.top;
    // cx and cy are the client area's offset inside the window rectangle; when both are zero or
    // less there is no frame area to paint.
    const int cx = origin.x - window.left, cy = origin.y - window.top;
    if (cx <= 0 && cy <= 0) return; // no border to draw on
    HDC dc = GetWindowDC(control);
    if (!dc) return;
    HDC layer = CreateRegisteredMemoryDc(w, h);
    if (layer) {
        // The background under the border, from the dialog's surface.
        {
            std::lock_guard lock(EngineLock());
            if (DialogSkinRecord* record = RecordOfControl(control)) {
                RECT dialogRect{};
                GetWindowRect(record->window, &dialogRect);
                // The source point is the control's position relative to the dialog, so the layer
                // starts with the dialog pixels that lie under the control.
                if (record->surface)
                    BitBlt(layer, 0, 0, w, h, record->surface, window.left - dialogRect.left,
                           window.top - dialogRect.top, SRCCOPY);
            }
        }
        PlusGraphics g;
        g.CreateFromHdc(layer);
        PlusSolidBrush fill(FillColour(control));
        // The fill colour goes over the copied background, the same colour PaintEdit uses for the
        // client area.
        g.FillRectangle(fill, 0, 0, static_cast<float>(w), static_cast<float>(h));
        // A 2-pixel pen is centred on its path, so the rectangle is inset by one: for w = 100 it
        // covers columns 0 to 1 and 98 to 99, while the 1-pixel pen runs on columns 0 and 99.
        if (width >= 2) {
            PlusPen pen(colour, 2);
            g.DrawRectangle(pen, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2));
        } else {
            PlusPen pen(colour, 1);
            g.DrawRectangle(pen, 0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1));
        }
        // The extra outline is drawn only when the outer colour's alpha byte is nonzero.
        if (outer >> 24) {
            PlusPen pen(outer, 1);
            g.DrawRectangle(pen, 0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1));
        }
        // Released before the blit so the drawing has reached the layer.
        g.Release();
        // Only the border: the client area and the scroll bars stay as they are.
        ExcludeClipRect(dc, cx, cy, cx + client.right, cy + client.bottom);
        // Visible scroll bars are excluded too, their screen rectangles moved into window
        // coordinates, so the system's bars stay uncovered.
        for (LONG bar : {OBJID_VSCROLL, OBJID_HSCROLL}) {
            SCROLLBARINFO info{};
            info.cbSize = sizeof(info);
            if (GetScrollBarInfo(control, bar, &info) && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE))
                ExcludeClipRect(dc, info.rcScrollBar.left - window.left, info.rcScrollBar.top - window.top,
                                info.rcScrollBar.right - window.left, info.rcScrollBar.bottom - window.top);
        }
        BitBlt(dc, 0, 0, w, h, layer, 0, 0, SRCCOPY);
        ReleaseMemoryDc(layer);
    }
    ReleaseDC(control, dc);
}

PlusArgb FillColour(HWND control) {
    // Only a kCustomBack value of exactly 1 uses the control's own colour and alpha; anything else
    // gets white at the skin's fill alpha.
    if (IntProp(control, prop::kCustomBack) == 1)
        return ColorToArgb(static_cast<COLORREF>(IntProp(control, prop::kCustomBackColour)),
                           static_cast<int>(IntProp(control, prop::kCustomBackAlpha)));
    return ColorToArgb(0xFFFFFF, Skin().controlFillAlpha);
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        DeleteControlObjects(window);
        DestroyScrollOverlays(window);
        return CallPrevious(window, message, wParam, lParam);
    case WM_MOUSEMOVE: {
        // The previous procedure runs first, and a repaint follows only when HoverMove returns
        // true.
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        if (HoverMove(window, static_cast<int>(IntProp(window, prop::kNumber)), kFamilyEdit)) RepaintEdit(window);
        return result;
    }
    case WM_MOUSELEAVE: {
        // HoverLeave runs before the previous procedure, so the repaint that follows reads the
        // hover state after the leave.
        HoverLeave(window);
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        RepaintEdit(window);
        return result;
    }
    case WM_SHOWWINDOW:
    case WM_MOVE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_GETMINMAXINFO:
        return FollowPlacement(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1; // the paint lays the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintEdit(window, dc, CurrentState(window, kFamilyEdit));
        EndPaint(window, &paint);
        // Overlays are refreshed after EndPaint, once the client area has been repainted.
        RefreshScrollOverlays(window);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The previous procedure moves the focus first, so CurrentState below sees the new focus;
        // the invalidate without erase lets the next WM_PAINT redraw the client area.
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, FALSE);
        PaintEditFrame(window, CurrentState(window, kFamilyEdit));
        return result;
    }
    case WM_SETTEXT:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE: {
        // After the system has handled any of these, the scroll overlays are brought up to date.
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        RefreshScrollOverlays(window);
        return result;
    }
    case WM_NCPAINT: {
        // The system draws the scroll bars; the skin's frame goes over the border.
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        PaintEditFrame(window, CurrentState(window, kFamilyEdit));
        RefreshScrollOverlays(window);
        return result;
    }
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

void PaintCombo(HWND combo, HDC target, UINT state) {
    ControlCanvas canvas(combo);
    if (!canvas.Valid()) return;
    NotePaint(combo, state);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    // bx is where the drop button begins, kComboButtonWidth from the right edge; the text area
    // ends six pixels before it.
    const float bx = w - kComboButtonWidth;
    const bool dropped = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    // Base fill first, then either the disabled grey or the button body; an open list gives the
    // pressed gradient, which takes precedence over hot.
    FillRound(g, 0, 0, w - 1, h - 1, 4, ColorToArgb(0xFFFFFF, Skin().controlFillAlpha));
    if (state & kStateDisabled) {
        FillRound(g, 0, 0, w - 1, h - 1, 4, ColorToArgb(0xC0C0C0, 160));
    } else {
        // The button: a white body, tinted when hot, pressed while the list is down.
        FillRound(g, bx, 1, kComboButtonWidth - 2, h - 3, 4, ColorToArgb(0xFFFFFF, 100));
        if (dropped)
            FillRoundGradient(g, bx, 1, kComboButtonWidth - 2, h - 3, 4, ColorToArgb(accent, 150),
                              ColorToArgb(accent, 30));
        else if (state & kStateHot)
            FillRoundGradient(g, bx, 1, kComboButtonWidth - 2, h - 3, 4, ColorToArgb(accent, 100),
                              ColorToArgb(accent, 30));
        // The focus tint fills the text area only while the list is closed.
        if ((state & kStateFocus) && !dropped) FillRound(g, 3, 3, bx - 5, h - 7, 3, ColorToArgb(accent, 30));
    }
    // lit needs hot or focus on an enabled control; it picks the accent outline and adds a light
    // inner one.
    const bool lit = (state & (kStateHot | kStateFocus)) && !(state & kStateDisabled);
    StrokeRound(g, 0, 0, w - 1, h - 1, 4, lit ? ColorToArgb(accent, 200) : ColorToArgb(0, 80));
    if (lit) StrokeRound(g, 1, 1, w - 3, h - 3, 3, ColorToArgb(0xFFFFFF, 100));
    // Smoothing is turned off again before the arrow picture and the text are drawn.
    g.SetSmoothingMode(0);
    DrawPicture(g, ArrowDownBytes(), bx + (kComboButtonWidth - 2 - 7) / 2.0f, (h - 4) / 2.0f);
    const ControlFont font = ControlFontInfo(combo);
    DrawPlainText(g, WindowTextGbk(combo), {4, 0, bx - 6, h}, font.name, font.size, font.style,
                  ColorToArgb(ControlTextColour(combo), 255), 0, 1);
    // A drop-down combo box's own edit child draws itself over the skin's text area.
    ExcludeChildren(combo, target);
    // The children are cut out of the target before the canvas is copied and then asked to redraw,
    // so an edit child ends up on top of the skin.
    canvas.Finish(target);
    RedrawChildren(combo);
}

LRESULT CALLBACK ComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        DeleteControlObjects(window);
        return CallPrevious(window, message, wParam, lParam);
    // Hover, moves and painting go as for any control the skin draws whole.
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_WINDOWPOSCHANGING:
    case WM_MOVE:
    case WM_ERASEBKGND:
    case WM_PAINT:
        return DrawnControlMessage(window, message, wParam, lParam, kFamilyCombo, PaintCombo);
    case WM_CTLCOLOREDIT:
        // The edit child's colour request is answered with the keyed brush whenever
        // KeyedPaintBrush gives one.
        if (HBRUSH brush = KeyedPaintBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
        return CallPrevious(window, message, wParam, lParam);
    case WM_NCPAINT:
        // The system's non-client frame is not drawn for a skinned combo box.
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT:
    case WM_COMMAND:
    // The system draws the chosen text at once when the selection changes; the skin's
    // drawing goes over it straight after.
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The previous procedure can destroy the window, so it is checked before the repaint.
        if (IsWindow(window)) RepaintCombo(window);
        return result;
    }
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

} // namespace radar
