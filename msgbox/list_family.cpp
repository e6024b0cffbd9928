/*
 * Skins list-type controls: list boxes, combo drop-down lists, list views, tree views, IP address
 * and date-time pickers, plus headers. ListPass and HeaderPass register each control with a
 * replacement procedure. ListProc paints the client area as a fill beneath the system's keyed
 * drawing and draws the accent frame in the non-client border. It also tracks hover and repaints
 * after changes the system draws over the skin. PaintHeader draws headers whole and lights the
 * item under the pointer. The last lit item of each header is kept in a map, so moves within one
 * item cause no repaint.
 */
#include "msgbox/list_family.h"

#include <windowsx.h>

#include <map>

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_pen.h"
#include "msgbox/control_families.h"
#include "msgbox/edit_family.h"
#include "msgbox/family_paint.h"
#include "msgbox/family_rules.h"
#include "msgbox/scroll_overlay.h"
#include "msgbox/simple_family.h"
#include "msgbox/skin_paint.h"
#include "win/code_page.h"

namespace radar {

namespace {

void RegisterList(int dialogNumber, HWND list) {
    // A control that RegisterSimpleControl turns down gets no brush and no overlays. A draw-object
    // brush already present is kept, not replaced.
    if (!RegisterSimpleControl(dialogNumber, list, &FamilyLists::lists, ListProc)) return;
    if (!GetPropW(list, prop::kDrawObject)) SetPropW(list, prop::kDrawObject, CreateSolidBrush(kColourKey));
    const auto style = static_cast<uint32_t>(GetWindowLongPtrW(list, GWL_STYLE));
    // Overlays are made only for the scroll bars the style shows at registration.
    if (style & WS_VSCROLL) CreateScrollOverlay(list, SB_VERT);
    if (style & WS_HSCROLL) CreateScrollOverlay(list, SB_HORZ);
}

void RepaintListNow(HWND list) {
    // RDW_FRAME also repaints the border frame. RDW_UPDATENOW draws before returning rather than
    // waiting for queued paint messages.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The header item last drawn lit, per header (user-interface thread only).
std::map<HWND, int>& LitHeaderItems() {
    static std::map<HWND, int> items;
    return items;
}

UINT ListState(HWND list) {
    return CurrentState(list, kFamilyList);
}

} // namespace

void ListPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    // With control skinning turned off, the pass registers nothing.
    if (!Skin().skinControls) return;
    for (HWND list : DirectChildren(parent, L"ListBox"))
        RegisterList(dialogNumber, list);
    for (HWND combo : DirectChildren(parent, L"ComboBox")) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        // A combo box is skipped when the info call fails or reports no list window.
        if (GetComboBoxInfo(combo, &info) && info.hwndList) RegisterList(dialogNumber, info.hwndList);
    }
    for (HWND view : DirectChildren(parent, WC_LISTVIEWW)) {
        // CLR_NONE makes a list view draw item text with no background of its own, so the skin's
        // fill shows through.
        SendMessageW(view, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
        RegisterList(dialogNumber, view);
    }
    for (HWND tree : DirectChildren(parent, WC_TREEVIEWW)) {
        // A tree view's background is set to the colour key, so DrawSystemLayer drops it out.
        SendMessageW(tree, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(kColourKey));
        RegisterList(dialogNumber, tree);
    }
    for (HWND address : DirectChildren(parent, WC_IPADDRESSW))
        RegisterList(dialogNumber, address);
    for (HWND picker : DirectChildren(parent, DATETIMEPICK_CLASSW))
        RegisterList(dialogNumber, picker);
}

void PaintList(HWND list, HDC target, UINT state) {
    ControlCanvas canvas(list);
    if (!canvas.Valid()) return;
    NotePaint(list, state);
    PlusGraphics& g = canvas.Graphics();
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    // A drop-down list is a popup outside the dialog: it lies over nothing of the surface.
    const bool popup = (GetWindowLongPtrW(list, GWL_STYLE) & WS_CHILD) == 0;
    // With no dialog surface beneath the popup, it first gets opaque white, so the translucent
    // fill has something fixed to blend with.
    if (popup) {
        PlusSolidBrush white(ColorToArgb(0xFFFFFF, 255));
        g.FillRectangle(white, 0, 0, w, h);
    }
    PlusSolidBrush fill(FillColour(list));
    g.FillRectangle(fill, 0, 0, w, h);
    // A disabled list gets a translucent grey wash over the fill, beneath the system's drawing.
    if (state & kStateDisabled) {
        PlusSolidBrush grey(ColorToArgb(0xC0C0C0, 120));
        g.FillRectangle(grey, 0, 0, w, h);
    }
    // The GDI+ drawing is flushed before the system draws into the same DC, so the fill lies
    // underneath.
    g.Flush();
    DrawSystemLayer(list, canvas.Dc(), canvas.Width(), canvas.Height());
    // Children are clipped out of the target before the canvas is written back and redrawn
    // afterwards, so the list's paint does not cover them.
    ExcludeChildren(list, target);
    canvas.Finish(target, !popup);
    RedrawChildren(list);
}

void PaintListFrame(HWND list, UINT state) {
    const auto style = static_cast<uint32_t>(GetWindowLongPtrW(list, GWL_STYLE));
    const auto exStyle = static_cast<uint32_t>(GetWindowLongPtrW(list, GWL_EXSTYLE));
    // No frame is drawn when the skin turns framing off or the style has no border to replace.
    if (!Skin().listBorderFrame || !HasListBorder(style, exStyle)) return;
    const COLORREF accent = Skin().accentColour;
    // Alpha is 80 when disabled, 255 when hot or focused, and 200 otherwise. Disabled takes
    // precedence over hot and focus.
    const int alpha = (state & kStateDisabled) ? 80 : ((state & (kStateHot | kStateFocus)) ? 255 : 200);
    PaintBorderFrame(list, ColorToArgb(accent, alpha), static_cast<float>(ListBorderWidth(style, exStyle)),
                     ColorToArgb(0, 90));
}

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        // The GDI objects and overlays are freed before the previous procedure sees the destroy.
        DeleteControlObjects(window);
        DestroyScrollOverlays(window);
        return CallPrevious(window, message, wParam, lParam);
    case WM_MOUSEMOVE: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The frame is redrawn only when HoverMove reports a change in hover. Other moves within
        // the list repaint nothing.
        if (HoverMove(window, static_cast<int>(IntProp(window, prop::kNumber)), kFamilyList))
            PaintListFrame(window, ListState(window));
        return result;
    }
    case WM_MOUSELEAVE: {
        // Hover is cleared before the state is read, so the frame drawn afterwards is no longer
        // hot.
        HoverLeave(window);
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        PaintListFrame(window, ListState(window));
        return result;
    }
    case WM_SHOWWINDOW:
    case WM_MOVE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_GETMINMAXINFO:
        return FollowPlacement(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        // Background erasing is skipped because PaintList covers the whole client area itself.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintList(window, dc, ListState(window));
        EndPaint(window, &paint);
        // The overlays are refreshed after EndPaint, so they sit over the freshly painted content.
        RefreshScrollOverlays(window);
        return 0;
    }
    case WM_NCPAINT: {
        // The system draws its border and scroll bars first, and the accent frame is then laid
        // over that border.
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        PaintListFrame(window, ListState(window));
        RefreshScrollOverlays(window);
        return result;
    }
    // This message is posted by the scroll and key cases below, and repaints the list once the
    // queued messages before it have run.
    case kListRepaintMessage:
        RepaintListNow(window);
        RefreshScrollOverlays(window);
        return 0;
    // The system draws a changed selection at once, over the skin; the skin's drawing
    // follows straight after. A scroll moves what is on the screen, background included,
    // so the whole list is drawn again once it is done.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEHOVER:
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case LB_SETCURSEL:
    case LB_SETSEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The previous procedure may have destroyed the window, in which case nothing more is
        // done.
        if (!IsWindow(window)) return result;
        // Scrolls, wheel turns, non-client clicks and key presses also post a repaint. That draws
        // the list once more after the system has finished moving its content.
        if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_MOUSEWHEEL || message == WM_NCLBUTTONDOWN ||
            message == WM_KEYDOWN)
            PostMessageW(window, kListRepaintMessage, 0, 0);
        // Non-client pointer moves and hover notices skip the immediate repaint and only refresh
        // the overlays.
        if (message != WM_NCMOUSEMOVE && message != WM_MOUSEHOVER) RepaintListNow(window);
        RefreshScrollOverlays(window);
        return result;
    }
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

void HeaderPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    // Headers are taken both as direct children of the dialog and as the header of each list view.
    if (!Skin().skinControls) return;
    for (HWND header : DirectChildren(parent, WC_HEADERW))
        RegisterSimpleControl(dialogNumber, header, &FamilyLists::headers, HeaderProc);
    for (HWND view : DirectChildren(parent, WC_LISTVIEWW))
        if (auto header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0)))
            RegisterSimpleControl(dialogNumber, header, &FamilyLists::headers, HeaderProc);
}

void PaintHeader(HWND header, HDC target, UINT state) {
    ControlCanvas canvas(header);
    if (!canvas.Valid()) return;
    NotePaint(header, state);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    PlusSolidBrush fill(ColorToArgb(0xFFFFFF, Skin().controlFillAlpha));
    g.FillRectangle(fill, 0, 0, w, h);
    // A white gradient from alpha 120 down to 50 is laid over the fill.
    FillRectGradient(g, 0, 0, w, h, ColorToArgb(0xFFFFFF, 120), ColorToArgb(0xFFFFFF, 50));
    // The item under the pointer is lit while the header is hot.
    int hotItem = -1;
    if (state & kStateHot) {
        HDHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(header, &hit.pt);
        // HDM_HITTEST returns −1 when the pointer is over no item, and then no item is lit.
        hotItem = static_cast<int>(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    // Pressed applies only to the lit item, so without the hot state no item shows pressed.
    const int pressed = (state & kStatePressed) ? hotItem : -1;
    const ControlFont font = ControlFontInfo(header);
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item{};
        // Items whose rectangle cannot be obtained are skipped entirely.
        if (!SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) continue;
        const float x = static_cast<float>(item.left), iw = static_cast<float>(item.right - item.left);
        if (i == pressed)
            FillRectGradient(g, x, 0, iw, h, ColorToArgb(accent, 120), ColorToArgb(accent, 60));
        else if (i == hotItem)
            FillRectGradient(g, x, 0, iw, h, ColorToArgb(accent, 60), ColorToArgb(accent, 10));
        PlusPen dark(ColorToArgb(0, 30), 1), light(ColorToArgb(0xFFFFFF, 80), 1);
        // Each item's divider is a dark line and a light line side by side at its right edge,
        // stopping 3 pixels short of the top and bottom.
        g.DrawLine(dark, x + iw - 1, 3, x + iw - 1, h - 3);
        g.DrawLine(light, x + iw, 3, x + iw, h - 3);
        wchar_t text[260] = {};
        HDITEMW info{};
        info.mask = HDI_TEXT | HDI_FORMAT;
        info.pszText = text;
        // The limit is one less than the 260-character buffer, so the zeroed last character keeps
        // the text terminated.
        info.cchTextMax = 259;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&info));
        // The header's justification maps to DrawPlainText's values: 1 for centre, 2 for right, 0
        // for left.
        const int align =
            (info.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? 1 : ((info.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? 2 : 0);
        // The text is inset 4 pixels on each side and centred vertically.
        DrawPlainText(g, ToGbk(text), {x + 4, 0, iw - 8, h}, font.name, font.size, font.style,
                      ColorToArgb(ControlTextColour(header), 255), align, 1);
    }
    PlusPen top(ColorToArgb(0xFFFFFF, 120), 1), bottom(ColorToArgb(0, 60), 1);
    g.DrawLine(top, 0, 0, w, 0);
    g.DrawLine(bottom, 0, h - 1, w, h - 1);
    canvas.Finish(target);
}

LRESULT CALLBACK HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCDESTROY:
        // The lit-item entry is dropped as the header goes, so the map keeps no handles to windows
        // that no longer exist.
        LitHeaderItems().erase(window);
        return CallPrevious(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        if (!IsWindow(window)) return result;
        HDC dc = GetDC(window);
        // A click always draws hot, and pressed while the button is down, so the item under the
        // pointer shows the press at once.
        UINT state = CurrentState(window, kFamilyHeader) | kStateHot;
        if (message == WM_LBUTTONDOWN) state |= kStatePressed;
        PaintHeader(window, dc, state);
        ReleaseDC(window, dc);
        return result;
    }
    case WM_MOUSEMOVE: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The lit item follows the pointer: a repaint when it enters the header and each
        // time it crosses onto another item.
        const bool entered = HoverMove(window, static_cast<int>(IntProp(window, prop::kNumber)), kFamilyHeader);
        HDHITTESTINFO hit{};
        hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int item = static_cast<int>(SendMessageW(window, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // A header with no entry yet starts at 0. Its entry is updated after every move, whether
        // or not a repaint happened.
        int& last = LitHeaderItems()[window];
        if (entered || item != last) RepaintControl(window, kFamilyHeader, PaintHeader);
        last = item;
        return result;
    }
    default:
        // Every other message goes through the shared drawn-control handling, with PaintHeader as
        // the painter.
        return DrawnControlMessage(window, message, wParam, lParam, kFamilyHeader, PaintHeader);
    }
}

} // namespace radar
