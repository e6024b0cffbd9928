/*
 * Paints the skinned non-client area of top-level windows and runs their caption buttons by hand.
 * Layout works out, in window coordinates, the caption band, up to three buttons, the icon and the
 * text box. PaintFrame, HitButton and HitTest each rebuild that layout from the current window
 * geometry, so no layout is cached. TopLevelMessage routes the window's messages: painting
 * messages call PaintFrame, and mouse messages drive a press-and-track state kept in the
 * WindowRecord (hotButton, tracking, pressedButton, pressedInside) under mouse capture. A release
 * inside the pressed button sends the matching WM_SYSCOMMAND. UpdateRegion clips the window to
 * rounded top corners and rebuilds the clip only when the size changes, unless forced.
 */
#include "desktop/skin_library/frame_painter.h"

#include "desktop/skin_library/canvas.h"

namespace radar::skin {
namespace {

// Undocumented messages with which newer systems draw a themed caption outside WM_NCPAINT.
constexpr UINT kDrawCaptionMessage = 0x00AE;
constexpr UINT kDrawFrameMessage = 0x00AF;

// All rectangles are relative to the window's top-left corner. Layout value-initialises the
// struct, so an unused button slot or a missing icon stays an all-zero rectangle, which Empty
// reports as empty; buttons is indexed by the button constants.
struct CaptionLayout {
    int width;
    int height;
    RECT client; // in window coordinates
    // The left inset of the client area, also used as the border thickness at the top of the
    // caption.
    int border;
    RECT band; // the whole strip above the client area
    RECT buttons[4];
    RECT icon;
    RECT text;
};

// Zero or negative width or height counts as empty, which covers the zero-initialised rectangles
// of CaptionLayout.
bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
bool Contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Tries the small icons first (window, then class), then the big ones; null when none is set, in
// which case Layout places no icon.
HICON SmallIcon(HWND hwnd) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL2, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
    return icon;
}

// Example: a window at screen (100,100) whose client area starts at screen (108,131) gives
// client.left 8 and client.top 31, so border is 8, the band is 31 rows high and inner, the caption
// height inside the border, is 23.
CaptionLayout Layout(HWND hwnd, const Theme& theme) {
    CaptionLayout layout{};
    RECT window;
    GetWindowRect(hwnd, &window);
    layout.width = window.right - window.left;
    layout.height = window.bottom - window.top;
    GetClientRect(hwnd, &layout.client);
    // Turns the client rectangle into screen coordinates; OffsetRect then makes it relative to the
    // window's top-left corner.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&layout.client), 2);
    OffsetRect(&layout.client, -window.left, -window.top);
    layout.border = layout.client.left > 0 ? layout.client.left : 0;
    layout.band = {0, 0, layout.width, layout.client.top};

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const int inner = layout.client.top - layout.border; // caption height inside the border
    // Buttons are placed right to left from here. After the loop, right is the left edge of the
    // last button placed minus one gap, and it bounds the caption text.
    int right = layout.width - layout.border - theme.Scale(3);
    if (style & WS_SYSMENU) {
        // The themed height is capped so at least a scaled 4 pixels of the inner caption stay
        // free; if that leaves under 8 pixels it becomes inner minus 2, or inner itself when inner
        // is 8 or less.
        int height = theme.Scaled(CaptionButtonHeight);
        if (height > inner - theme.Scale(4)) height = inner - theme.Scale(4);
        if (height < 8) height = inner > 8 ? inner - 2 : inner;
        // Shape 2 makes square buttons; other shapes scale the themed width by the same ratio as
        // the height. The | 1 keeps the divisor nonzero.
        int width = theme.body.metrics[CaptionButtonShape] == 2
                        ? height
                        : MulDiv(theme.Scaled(CaptionButtonWidth), height, theme.Scaled(CaptionButtonHeight) | 1);
        const int top = layout.border + (inner - height) / 2;
        const int gap = theme.Scale(2);
        // Close is placed first, so it sits rightmost. Maximise and minimise are skipped when the
        // style lacks their box, and the rest close up with no gap left behind; e.g. width 20, gap
        // 2 and right 1000 give close 980–1000, maximise 958–978, minimise 936–956.
        const int order[3] = {kCloseButton, kMaximiseButton, kMinimiseButton};
        for (int button : order) {
            if (button == kMaximiseButton && !(style & WS_MAXIMIZEBOX)) continue;
            if (button == kMinimiseButton && !(style & WS_MINIMIZEBOX)) continue;
            layout.buttons[button] = {right - width, top, right, top + height};
            right -= width + gap;
        }
        // An icon is placed only for windows with WS_SYSMENU. It is SM_CXSMICON square, inset a
        // scaled 5 pixels and centred vertically in the inner caption.
        if (SmallIcon(hwnd)) {
            const int size = GetSystemMetrics(SM_CXSMICON);
            const int left = layout.border + theme.Scale(5);
            const int iconTop = layout.border + (inner - size) / 2;
            layout.icon = {left, iconTop, left + size, iconTop + size};
        }
    }
    const int textLeft = Empty(layout.icon) ? layout.border + theme.Scale(8) : layout.icon.right + theme.Scale(6);
    layout.text = {textLeft, layout.border, right - theme.Scale(4), layout.client.top};
    return layout;
}

// Pressed means the tracked press is on this button and the mouse is still over it; hot is shown
// only while no press is tracked. Shape 2 rounds into a pill, shape 1 uses a scaled 3-pixel
// radius, and any other value is square.
void PaintCaptionButton(Canvas& canvas, const Theme& theme, HWND hwnd, const WindowRecord& record, int button,
                        const RECT& rect) {
    const bool pressed = record.tracking && record.pressedButton == button && record.pressedInside;
    const bool hot = !record.tracking && record.hotButton == button;
    const bool close = button == kCloseButton;
    const int shape = theme.body.metrics[CaptionButtonShape];
    const int height = rect.bottom - rect.top;
    const int radius = shape == 2 ? height / 2 : shape == 1 ? theme.Scale(3) : 0;
    // A button at rest gets no background, so the caption gradient shows through; only the hot
    // state adds half of the theme's gloss.
    if (pressed || hot) {
        COLORREF fill = close ? theme.Colour(pressed ? CloseButtonPressed : CloseButtonHot)
                              : theme.Colour(pressed ? CaptionButtonPressed : CaptionButtonHot);
        canvas.FillShape(rect, radius, kAllCorners, fill, fill);
        if (!pressed) canvas.Gloss(rect, radius, kAllCorners, theme.body.metrics[Gloss] / 2);
    }
    // While the window is zoomed the maximise button shows the restore glyph, matching the
    // SC_RESTORE that CommandFor sends then.
    PictureKind kind = close                       ? PictureKind::GlyphClose
                       : button == kMinimiseButton ? PictureKind::GlyphMinimise
                       : IsZoomed(hwnd)            ? PictureKind::GlyphRestore
                                                   : PictureKind::GlyphMaximise;
    // Asks for a glyph about 11/20 of the button height (20 pixels gives 11); if none is found the
    // button keeps only its background.
    const Picture* glyph = FindPicture(theme.body, kind, static_cast<unsigned>(height * 11 / 20));
    if (!glyph) return;
    COLORREF colour = (close && (pressed || hot)) ? theme.Colour(CloseGlyphHot)
                      : record.active             ? theme.Colour(CaptionGlyph)
                                                  : theme.Colour(CaptionInactiveText);
    // Centres the glyph and nudges it one pixel right and down while pressed.
    const int x = (rect.left + rect.right - glyph->width) / 2 + (pressed ? 1 : 0);
    const int y = (rect.top + rect.bottom - glyph->height) / 2 + (pressed ? 1 : 0);
    canvas.Mask(*glyph, x, y, colour);
}

// The caption band is drawn off-screen on a Canvas of band size and copied in one step; the side
// and bottom strips are then painted straight onto the window DC. Nothing is drawn for unframed or
// minimised windows, or when there is no band (client.top of 0).
void PaintFrame(HWND hwnd, const WindowRecord& record, const Theme& theme) {
    if (!record.framed || IsIconic(hwnd)) return;
    const CaptionLayout layout = Layout(hwnd, theme);
    if (layout.width <= 0 || layout.height <= 0 || layout.client.top <= 0) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    const bool active = record.active;
    // Maximised windows get square corners, the same rule UpdateRegion uses for the window region.
    const int radius = IsZoomed(hwnd) ? 0 : theme.Scaled(WindowCornerRadius);

    Canvas canvas(layout.width, layout.client.top);
    if (canvas.Ok()) {
        const RECT band = layout.band;
        // The band is first filled with the border colour, so the corner pixels outside the
        // rounded shape end up in that colour.
        canvas.Fill(band, theme.Colour(FrameBorder));
        canvas.FillShape(band, radius, kTopCorners, theme.Colour(active ? CaptionActiveTop : CaptionInactiveTop),
                         theme.Colour(active ? CaptionActiveBottom : CaptionInactiveBottom));
        canvas.Gloss(band, radius, kTopCorners, theme.body.metrics[Gloss]);
        if (const Picture* texture = FindPicture(theme.body, PictureKind::CaptionTexture, 0)) {
            // The texture is tiled inside a one-pixel inset at the top and sides, leaving the
            // outline drawn next visible.
            RECT inside = {1, 1, layout.width - 1, layout.client.top};
            canvas.Tile(*texture, inside);
        }
        // The outline is made radius + 4 pixels taller than the canvas, so its bottom edge falls
        // outside the band and only the top and sides are stroked.
        RECT outline = {0, 0, layout.width, layout.client.top + radius + 4};
        canvas.StrokeShape(outline, radius, kTopCorners, theme.Colour(FrameBorder), 1);
        for (int button = kMinimiseButton; button <= kCloseButton; ++button)
            if (!Empty(layout.buttons[button]))
                PaintCaptionButton(canvas, theme, hwnd, record, button, layout.buttons[button]);

        HDC cdc = canvas.Dc();
        if (!Empty(layout.icon))
            DrawIconEx(cdc, layout.icon.left, layout.icon.top, SmallIcon(hwnd), layout.icon.right - layout.icon.left,
                       layout.icon.bottom - layout.icon.top, 0, nullptr, DI_NORMAL);
        wchar_t text[256];
        // Titles longer than 255 characters are cut, because the buffer holds 256 characters
        // including the terminator.
        int length = GetWindowTextW(hwnd, text, 256);
        if (length > 0) {
            // Uses the system's non-client caption font with only the weight taken from the theme;
            // the font is created and deleted on every paint.
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
            metrics.lfCaptionFont.lfWeight = theme.body.metrics[CaptionTextBold] ? FW_BOLD : FW_NORMAL;
            HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
            HGDIOBJ old = SelectObject(cdc, font);
            SetBkMode(cdc, TRANSPARENT);
            SetTextColor(cdc, theme.Colour(active ? CaptionText : CaptionInactiveText));
            RECT textRect = layout.text;
            UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
            if (theme.body.metrics[CaptionTextCentred]) {
                // Centred on the window, as long as it clears the icon and the buttons.
                SIZE size{};
                GetTextExtentPoint32W(cdc, text, length, &size);
                int left = (layout.width - size.cx) / 2;
                // The centred position is used only when the whole text fits strictly inside the
                // text box; otherwise the text stays left-aligned and is ellipsised at the right.
                if (left > textRect.left && left + size.cx < textRect.right) textRect.left = left;
            }
            DrawTextW(cdc, text, length, &textRect, format);
            SelectObject(cdc, old);
            DeleteObject(font);
        }
        RECT source = {0, 0, layout.width, layout.client.top};
        canvas.CopyTo(dc, 0, 0, source);
    }

    // Sides and bottom: the frame colour inside a one-pixel outline.
    HBRUSH fill = CreateSolidBrush(theme.Colour(FrameFill));
    HBRUSH line = CreateSolidBrush(theme.Colour(FrameBorder));
    const int w = layout.width, h = layout.height, top = layout.client.top;
    // Left, right and bottom strips between the client rectangle and the window edge, in window
    // coordinates; empty strips, such as a side with no border, are skipped.
    RECT strips[3] = {
        {0, top, layout.client.left, h}, {layout.client.right, top, w, h}, {0, layout.client.bottom, w, h}};
    for (const RECT& strip : strips)
        if (!Empty(strip)) FillRect(dc, &strip, fill);
    // The outer one-pixel lines on the left, right and bottom edges, drawn over the strips,
    // continue the caption's outline down the frame.
    RECT lines[3] = {{0, top, 1, h}, {w - 1, top, w, h}, {0, h - 1, w, h}};
    for (const RECT& edge : lines)
        FillRect(dc, &edge, line);
    DeleteObject(fill);
    DeleteObject(line);
    ReleaseDC(hwnd, dc);
}

// Converts the screen point to window coordinates and returns the first laid-out button that
// contains it, or kNoButton.
int HitButton(HWND hwnd, const Theme& theme, POINT screen) {
    RECT window;
    GetWindowRect(hwnd, &window);
    const POINT at = {screen.x - window.left, screen.y - window.top};
    const CaptionLayout layout = Layout(hwnd, theme);
    for (int button = kMinimiseButton; button <= kCloseButton; ++button)
        if (!Empty(layout.buttons[button]) && Contains(layout.buttons[button], at)) return button;
    return kNoButton;
}

// The previous procedure is always asked first, but any point on one of the skinned buttons
// overrides its answer. Any caption-area code it returns (its own buttons, system menu, help,
// caption) is narrowed to HTSYSMENU over the icon and HTCAPTION elsewhere, so the system's button
// areas, which are not drawn here, act as plain caption.
LRESULT HitTest(HWND hwnd, const WindowRecord& record, const Theme& theme, WPARAM wParam, LPARAM lParam) {
    const LRESULT original = CallPrevious(hwnd, record, WM_NCHITTEST, wParam, lParam);
    // The signed casts keep coordinates negative on monitors left of or above the primary one.
    const POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (HitButton(hwnd, theme, screen)) {
    case kMinimiseButton:
        return HTMINBUTTON;
    case kMaximiseButton:
        return HTMAXBUTTON;
    case kCloseButton:
        return HTCLOSE;
    }
    if (original == HTMINBUTTON || original == HTMAXBUTTON || original == HTCLOSE || original == HTSYSMENU ||
        original == HTHELP || original == HTCAPTION) {
        RECT window;
        GetWindowRect(hwnd, &window);
        const CaptionLayout layout = Layout(hwnd, theme);
        const POINT at = {screen.x - window.left, screen.y - window.top};
        RECT iconArea = layout.icon;
        // The system-menu area reaches a scaled 2 pixels past the icon's right edge and covers
        // everything left of it within the band.
        if (!Empty(iconArea) && at.x < iconArea.right + theme.Scale(2) && at.y < layout.client.top) return HTSYSMENU;
        return HTCAPTION;
    }
    return original;
}

// Maximise toggles to SC_RESTORE when zoomed; every other button value, including kNoButton, maps
// to SC_CLOSE.
WPARAM CommandFor(HWND hwnd, int button) {
    if (button == kMinimiseButton) return SC_MINIMIZE;
    if (button == kMaximiseButton) return IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
    return SC_CLOSE;
}

// Counts as the system default: no brush, the system brush for index, or index + 1, a colour
// number in place of a handle.
bool IsDefaultBrush(LRESULT brush, int index) {
    return brush == 0 || reinterpret_cast<HBRUSH>(brush) == GetSysColorBrush(index) ||
           brush == static_cast<LRESULT>(index + 1);
}

} // namespace

// The region is a rectangle starting radius rows down, joined with a rounded rectangle over the
// top 2 * radius + 2 rows. For example, radius 6 on an 800x600 window gives (0,6,800,600) plus a
// round rectangle (0,0,801,14) with 12-pixel ellipses. The stored size skips the rebuild on moves
// that keep the size, and a maximised window gets a plain rectangle.
void UpdateRegion(HWND hwnd, WindowRecord& record, const Theme& theme, bool force) {
    if (!record.framed || IsIconic(hwnd)) return;
    RECT window;
    GetWindowRect(hwnd, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    if (width <= 0 || height <= 0) return;
    if (!force && width == record.regionWidth && height == record.regionHeight) return;
    record.regionWidth = width;
    record.regionHeight = height;
    const int radius = IsZoomed(hwnd) ? 0 : theme.Scaled(WindowCornerRadius);
    HRGN region = CreateRectRgn(0, radius, width, height);
    if (radius > 0) {
        HRGN top = CreateRoundRectRgn(0, 0, width + 1, 2 * radius + 2, 2 * radius, 2 * radius);
        CombineRgn(region, region, top, RGN_OR);
        DeleteObject(top);
    }
    // The window owns the region from here on.
    if (!SetWindowRgn(hwnd, region, IsWindowVisible(hwnd))) DeleteObject(region);
}

// handled starts true and is cleared on every path that leaves the message to the previous
// procedure. The first switch applies to every skinned top-level window, the second only to framed
// ones.
LRESULT TopLevelMessage(HWND hwnd, WindowRecord& record, const Theme& theme, UINT message, WPARAM wParam, LPARAM lParam,
                        bool& handled) {
    handled = true;
    switch (message) {
    case WM_ERASEBKGND: {
        const auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
        // Only a class background of the button face colour, given as colour number or as system
        // brush, is replaced by the theme's face brush; any other background is left to the
        // previous procedure.
        if (brush != reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1) && brush != GetSysColorBrush(COLOR_BTNFACE)) break;
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, theme.faceBrush);
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        // The window's own colours win; only what would have been the system's default changes.
        const LRESULT answer = CallPrevious(hwnd, record, message, wParam, lParam);
        const auto dc = reinterpret_cast<HDC>(wParam);
        const bool editLike = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        if (!IsDefaultBrush(answer, editLike ? COLOR_WINDOW : COLOR_BTNFACE)) return answer;
        SetTextColor(dc, theme.Colour(editLike ? EditText : FaceText));
        SetBkColor(dc, theme.Colour(editLike ? EditBack : Face));
        return reinterpret_cast<LRESULT>(editLike ? theme.editBrush : theme.faceBrush);
    }
    case WM_WINDOWPOSCHANGED:
    case WM_SIZE: {
        // The region is refreshed after the previous procedure has handled the change;
        // UpdateRegion does nothing when the size has not changed.
        const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
        UpdateRegion(hwnd, record, theme, false);
        return result;
    }
    default:
        break;
    }
    if (!record.framed) {
        handled = false;
        return 0;
    }
    switch (message) {
    case WM_NCPAINT:
        PaintFrame(hwnd, record, theme);
        return 0;
    case WM_NCACTIVATE:
        // The active flag is stored before painting so the caption uses the matching colours;
        // returning TRUE lets the activation change go ahead without passing the message on.
        record.active = wParam != FALSE;
        PaintFrame(hwnd, record, theme);
        return TRUE;
    // Answered with 0 and not passed on.
    case kDrawCaptionMessage:
    case kDrawFrameMessage:
        return 0;
    case WM_SETTEXT:
    case WM_SETICON: {
        // The system draws its own caption here; ours goes straight over it.
        const LRESULT result = CallPrevious(hwnd, record, message, wParam, lParam);
        PaintFrame(hwnd, record, theme);
        return result;
    }
    case WM_NCHITTEST:
        return HitTest(hwnd, record, theme, wParam, lParam);
    // Repaints only when the hot button changes, and asks then for WM_NCMOUSELEAVE so the
    // highlight can be cleared once the mouse leaves the non-client area; the message still goes
    // on to the previous procedure.
    case WM_NCMOUSEMOVE: {
        const POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int hot = HitButton(hwnd, theme, screen);
        if (hot != record.hotButton) {
            record.hotButton = hot;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, hwnd, 0};
            TrackMouseEvent(&track);
            PaintFrame(hwnd, record, theme);
        }
        break;
    }
    case WM_NCMOUSELEAVE:
        if (record.hotButton != kNoButton) {
            record.hotButton = kNoButton;
            PaintFrame(hwnd, record, theme);
        }
        break;
    // A press on a skinned button is taken over and not passed on. Capture makes the next
    // WM_MOUSEMOVE and WM_LBUTTONUP arrive at this window in client coordinates, even outside it.
    // Presses anywhere else go to the previous procedure.
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        const POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int button = HitButton(hwnd, theme, screen);
        if (button == kNoButton) break;
        record.tracking = true;
        record.pressedButton = button;
        record.pressedInside = true;
        SetCapture(hwnd);
        PaintFrame(hwnd, record, theme);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (record.tracking) {
            POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Captured mouse messages carry client coordinates; they are turned back into screen
            // coordinates for HitButton.
            ClientToScreen(hwnd, &screen);
            const bool inside = HitButton(hwnd, theme, screen) == record.pressedButton;
            // Repaints only when the pointer crosses the pressed button's edge, so the button pops
            // up outside it and presses down again on return.
            if (inside != record.pressedInside) {
                record.pressedInside = inside;
                PaintFrame(hwnd, record, theme);
            }
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (record.tracking) {
            POINT screen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(hwnd, &screen);
            const int button = record.pressedButton;
            const bool inside = HitButton(hwnd, theme, screen) == button;
            // The press state is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that
            // follows finds no tracking and does not repaint a second time. All of it is done
            // before the command is sent, because the command may resize or close the window.
            record.tracking = false;
            record.pressedButton = kNoButton;
            record.hotButton = kNoButton;
            ReleaseCapture();
            PaintFrame(hwnd, record, theme);
            // The same command the system's own caption button sends.
            if (inside) SendMessageW(hwnd, WM_SYSCOMMAND, CommandFor(hwnd, button), MAKELPARAM(screen.x, screen.y));
            return 0;
        }
        break;
    // Capture lost any other way abandons the press with no command; hotButton is left as it was.
    case WM_CAPTURECHANGED:
        if (record.tracking) {
            record.tracking = false;
            record.pressedButton = kNoButton;
            PaintFrame(hwnd, record, theme);
        }
        break;
    default:
        break;
    }
    handled = false;
    return 0;
}

} // namespace radar::skin
