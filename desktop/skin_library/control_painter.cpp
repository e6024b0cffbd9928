/*
 * Gives push buttons, bordered edits and list views, and list headers the theme's look. Each
 * message function is called for a window's messages and sets `handled` when it has answered.
 * Painting builds the whole client area on a Canvas and copies it to the DC. For messages during
 * which the system control may draw itself, the previous procedure runs first (CallPrevious) and
 * the themed face is painted over the result. A button's `hot` flag in its WindowRecord carries
 * the mouse-over state between WM_MOUSEMOVE and WM_MOUSELEAVE. Restyle reapplies the theme to a
 * window that is already open.
 */
#include "desktop/skin_library/control_painter.h"

#include <commctrl.h>

#include "desktop/skin_library/canvas.h"
#include "desktop/skin_library/frame_painter.h"

namespace radar::skin {
namespace {

struct ButtonLook {
    COLORREF top, bottom, border, text;
};

// Disabled is checked before pressed, and pressed before hot. A hot button keeps the normal text
// colour.
ButtonLook LookOf(const Theme& theme, bool enabled, bool pressed, bool hot) {
    if (!enabled)
        return {theme.Colour(ButtonDisabledTop), theme.Colour(ButtonDisabledBottom), theme.Colour(ButtonDisabledBorder),
                theme.Colour(ButtonDisabledText)};
    if (pressed)
        return {theme.Colour(ButtonPressedTop), theme.Colour(ButtonPressedBottom), theme.Colour(ButtonPressedBorder),
                theme.Colour(ButtonPressedText)};
    if (hot)
        return {theme.Colour(ButtonHotTop), theme.Colour(ButtonHotBottom), theme.Colour(ButtonHotBorder),
                theme.Colour(ButtonText)};
    return {theme.Colour(ButtonTop), theme.Colour(ButtonBottom), theme.Colour(ButtonBorder), theme.Colour(ButtonText)};
}

void DrawPushButton(HWND hwnd, const WindowRecord& record, const Theme& theme, HDC target) {
    RECT client;
    GetClientRect(hwnd, &client);
    Canvas canvas(client.right, client.bottom);
    if (!canvas.Ok()) return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const bool pressed = (SendMessageW(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    const bool focused = GetFocus() == hwnd;
    const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    const ButtonLook look = LookOf(theme, enabled, pressed, record.hot);
    const int radius = theme.Scaled(ButtonCornerRadius);

    // The face colour goes down first, so the pixels outside the rounded corners show the dialog
    // face.
    canvas.Fill(client, theme.Colour(Face));
    canvas.FillShape(client, radius, kAllCorners, look.top, look.bottom);
    if (enabled && !pressed) canvas.Gloss(client, radius, kAllCorners, theme.body.metrics[Gloss] / 2);
    // An enabled default button gets a scaled 2-pixel border; every other button gets 1 pixel.
    canvas.StrokeShape(client, radius, kAllCorners, look.border, isDefault && enabled ? theme.Scale(2) : 1);
    if (focused && !(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        const int inset = theme.Scale(3);
        RECT ring = {inset, inset, client.right - inset, client.bottom - inset};
        // The ring's radius shrinks by the inset so it stays parallel to the outer edge, and it
        // never goes below 0.
        canvas.StrokeShape(ring, radius > inset ? radius - inset : 0, kAllCorners, theme.Colour(FocusRing), 1);
    }

    wchar_t text[256];
    // At most 255 characters of the caption are read into the buffer.
    const int length = GetWindowTextW(hwnd, text, 256);
    if (length > 0) {
        HDC dc = canvas.Dc();
        auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, look.text);
        RECT box = client;
        InflateRect(&box, -theme.Scale(4), -theme.Scale(2));
        // The caption moves down and right by one pixel while the button is pressed.
        if (pressed) OffsetRect(&box, 1, 1);
        UINT format = DT_CENTER;
        if (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
        if (style & BS_MULTILINE) {
            RECT measure = box;
            DrawTextW(dc, text, length, &measure, format | DT_WORDBREAK | DT_CALCRECT);
            // DT_VCENTER works only on single lines, so multiline text is measured first and then
            // moved down by half the spare height. A 40-pixel box holding 16 pixels of text moves
            // down 12.
            OffsetRect(&box, 0, ((box.bottom - box.top) - (measure.bottom - measure.top)) / 2);
            DrawTextW(dc, text, length, &box, format | DT_WORDBREAK);
        } else {
            DrawTextW(dc, text, length, &box, format | DT_SINGLELINE | DT_VCENTER);
        }
        // The old font is restored before the canvas and its DC are destroyed.
        SelectObject(dc, old);
    }
    canvas.CopyTo(target, 0, 0, client);
}

// Paints at once through GetDC, outside WM_PAINT. It then validates the client area so a pending
// WM_PAINT does not draw the same face again. Hidden windows are skipped.
void PaintNow(HWND hwnd, const WindowRecord& record, const Theme& theme) {
    if (!IsWindowVisible(hwnd)) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    DrawPushButton(hwnd, record, theme, dc);
    ReleaseDC(hwnd, dc);
    ValidateRect(hwnd, nullptr);
}

void DrawBorder(HWND hwnd, const Theme& theme) {
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    // A client edge is SM_CXEDGE pixels wide, a plain WS_BORDER is 1, and a window with neither is
    // left alone.
    int edge = (exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : (style & WS_BORDER) ? 1 : 0;
    if (edge == 0) return;
    RECT window;
    GetWindowRect(hwnd, &window);
    // Window-DC coordinates start at the window's own top-left corner, so the screen rect is moved
    // to 0,0.
    OffsetRect(&window, -window.left, -window.top);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    HBRUSH border = CreateSolidBrush(theme.Colour(EditBorder));
    FrameRect(dc, &window, border);
    // Past the outer line in the border colour, the rest of the system's edge is painted over in
    // the control's background, one ring per pixel. With SM_CXEDGE of 2 that is one outer line and
    // one inner ring.
    if (edge > 1) {
        const bool list = reinterpret_cast<WindowRecord*>(RecordOf(hwnd))->kind == WindowKind::ListView;
        HBRUSH inner =
            CreateSolidBrush(IsWindowEnabled(hwnd) ? theme.Colour(list ? ListBack : EditBack) : theme.Colour(Face));
        for (int i = 1; i < edge; ++i) {
            InflateRect(&window, -1, -1);
            FrameRect(dc, &window, inner);
        }
        DeleteObject(inner);
    }
    DeleteObject(border);
    ReleaseDC(hwnd, dc);
}

void ApplyListColours(HWND hwnd, const Theme& theme) {
    SendMessageW(hwnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(theme.Colour(ListBack)));
    SendMessageW(hwnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(theme.Colour(ListBack)));
    SendMessageW(hwnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(theme.Colour(ListText)));
}

// The list view draws its grid lines in the system's face colour, which stands out on a dark
// list: they are given a shade between the list's background and text instead.
// Only the part the paint just drew is read back: reading a window's pixels is slow (under Wine a
// round trip to the display), and a run repaints the table a few rows at a time.
void RecolourGrid(HWND hwnd, const Theme& theme, const RECT& painted) {
    if (!(SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES)) return;
    RECT client;
    GetClientRect(hwnd, &client);
    int top = 0;
    HWND header = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
    if (header && IsWindowVisible(header)) {
        RECT r;
        GetWindowRect(header, &r);
        top = r.bottom - r.top;
    }
    // Only rows below a visible header count, clipped to the part the paint just drew.
    RECT below = {0, top, client.right, client.bottom};
    RECT area;
    if (!IntersectRect(&area, &below, &painted)) return;
    const int left = area.left, width = area.right - area.left, height = area.bottom - area.top;
    top = area.top;
    if (width <= 0 || height <= 0) return;
    Canvas canvas(width, height);
    if (!canvas.Ok()) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    BitBlt(canvas.Dc(), 0, 0, width, height, dc, left, top, SRCCOPY);
    // GdiFlush makes the BitBlt's result visible in the canvas pixels before they are read.
    GdiFlush();
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    const unsigned from = GetRValue(system) << 16 | GetGValue(system) << 8 | GetBValue(system);
    // The new shade lies 20% of the way from the list's background to its text. With a background
    // channel of 30 and a text channel of 230 that is 30 + 40 + 0.5, so 70.
    const COLORREF shade = Mix(theme.Colour(ListBack), theme.Colour(ListText), 0.2f);
    const unsigned to = GetRValue(shade) << 16 | GetGValue(shade) << 8 | GetBValue(shade);
    unsigned* pixels = canvas.Pixels();
    bool changed = false;
    // Every pixel that exactly matches the face colour is replaced, whatever drew it. The area is
    // written back only when at least one pixel changed.
    for (int i = 0; i < width * height; ++i)
        if ((pixels[i] & 0xFFFFFF) == from) {
            pixels[i] = to;
            changed = true;
        }
    if (changed) {
        RECT all = {0, 0, width, height};
        canvas.CopyTo(dc, left, top, all);
    }
    ReleaseDC(hwnd, dc);
}

void DrawHeader(HWND hwnd, const Theme& theme, HDC target) {
    RECT client;
    GetClientRect(hwnd, &client);
    Canvas canvas(client.right, client.bottom);
    if (!canvas.Ok()) return;
    canvas.Gradient(client, theme.Colour(HeaderTop), theme.Colour(HeaderBottom));
    // A radius of 0 with no corners makes the gloss cover the plain rect.
    canvas.Gloss(client, 0, 0, theme.body.metrics[Gloss] / 3);
    RECT bottomLine = {0, client.bottom - 1, client.right, client.bottom};
    canvas.Fill(bottomLine, theme.Colour(HeaderDivider));
    const int count = static_cast<int>(SendMessageW(hwnd, HDM_GETITEMCOUNT, 0, 0));
    HDC dc = canvas.Dc();
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, theme.Colour(HeaderText));
    for (int i = 0; i < count; ++i) {
        RECT item;
        // Items whose rect cannot be read are skipped; the text buffer holds 127 characters.
        if (!SendMessageW(hwnd, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) continue;
        wchar_t text[128] = {};
        HDITEMW info{};
        info.mask = HDI_TEXT | HDI_FORMAT;
        info.pszText = text;
        info.cchTextMax = 128;
        SendMessageW(hwnd, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        // Each item gets a 1-pixel divider on its right edge, kept a scaled 3 pixels away from the
        // top and bottom.
        RECT divider = {item.right - 1, item.top + theme.Scale(3), item.right, item.bottom - theme.Scale(3)};
        canvas.Fill(divider, theme.Colour(HeaderDivider));
        RECT box = item;
        InflateRect(&box, -theme.Scale(6), 0);
        // DT_NOPREFIX shows an ampersand as itself. The alignment follows the item's HDF_ flags,
        // and text is left-aligned when neither center nor right is set.
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        if ((info.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
            format |= DT_CENTER;
        else if ((info.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
            format |= DT_RIGHT;
        DrawTextW(dc, text, -1, &box, format);
    }
    SelectObject(dc, oldFont);
    canvas.CopyTo(target, 0, 0, client);
}

} // namespace

LRESULT PushButtonMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam,
                          LPARAM lParam, bool& handled) {
    // A button whose style no longer makes it a plain push button is left to itself.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    // The style is checked on every message, so a window restyled away from a plain text push
    // button goes straight to its normal handling with `handled` untouched.
    if ((type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) || (style & (BS_BITMAP | BS_ICON))) return 0;
    handled = true;
    switch (message) {
    case WM_ERASEBKGND:
        // The background is reported as erased because the canvas copy covers the whole client
        // area.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        DrawPushButton(hwnd, record, theme, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        DrawPushButton(hwnd, record, theme, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_MOUSEMOVE: {
        const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
        // Mouse-leave tracking ends once WM_MOUSELEAVE is sent, so it is requested again on the
        // first move after each leave, when `hot` is still false.
        if (!record.hot) {
            record.hot = true;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
            TrackMouseEvent(&track);
        }
        PaintNow(hwnd, record, theme);
        return result;
    }
    case WM_MOUSELEAVE: {
        const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
        record.hot = false;
        PaintNow(hwnd, record, theme);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_CAPTURECHANGED:
    case WM_UPDATEUISTATE:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_SETCHECK: {
        // The system's button may draw its own face while it handles these: ours goes over it.
        const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
        // The previous procedure may have destroyed the window or detached this record, so the
        // button is repainted only if both still hold.
        if (IsWindow(hwnd) && RecordOf(hwnd) == &record) PaintNow(hwnd, record, theme);
        return result;
    }
    default:
        handled = false;
        return 0;
    }
}

LRESULT BorderedMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam, LPARAM lParam,
                        bool& handled) {
    switch (message) {
    case WM_NCPAINT: {
        handled = true;
        // The system draws its frame first, and the themed border is then drawn over it.
        const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
        DrawBorder(hwnd, theme);
        return result;
    }
    case WM_PAINT:
        // Only a list view's WM_PAINT with a wParam of 0 is taken.
        if (record.kind != WindowKind::ListView || wParam != 0) return 0;
        {
            handled = true;
            RECT painted = {};
            // The update rect is read before the previous procedure runs, because BeginPaint
            // inside it validates the region and then there is nothing left to read.
            GetUpdateRect(hwnd, &painted, FALSE);
            const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
            RecolourGrid(hwnd, theme, painted);
            return result;
        }
    case WM_CREATE: {
        handled = true;
        const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
        // A result of -1 means creation failed, so colours are set only on a list view that was
        // actually created.
        if (record.kind == WindowKind::ListView && result != -1) ApplyListColours(hwnd, theme);
        return result;
    }
    default:
        return 0;
    }
}

LRESULT HeaderMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam, LPARAM lParam,
                      bool& handled) {
    (void)record;
    (void)lParam;
    switch (message) {
    case WM_ERASEBKGND:
        handled = true;
        return 1;
    case WM_PAINT: {
        handled = true;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        DrawHeader(hwnd, theme, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        handled = true;
        DrawHeader(hwnd, theme, reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return 0;
    }
}

// A top-level window gets its region updated, and a list view gets its colours again. Every kind
// is then invalidated with erase so it repaints in the new theme.
void Restyle(HWND hwnd, WindowRecord& record, const Theme& theme) {
    switch (record.kind) {
    case WindowKind::TopLevel:
        UpdateRegion(hwnd, record, theme, true);
        break;
    case WindowKind::ListView:
        ApplyListColours(hwnd, theme);
        break;
    default:
        break;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace radar::skin
