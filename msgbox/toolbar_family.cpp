/*
 * Skins toolbars and the one child window each toolbar holds, a container handled through
 * tab-control messages. ToolbarPass registers both and runs the other control passes over the
 * container's children. PaintToolbar and PaintContainer follow the same order. Each starts from a
 * clean background buffered per window in Buffers, under BufferLock, and draws its look with GDI+.
 * It then copies the pixels under each visible child into the dialog's base, so the children draw
 * over that look, and finishes onto the target and redraws the children. A buffer lives until the
 * window's WM_NCDESTROY calls ForgetBuffer.
 */
#include "msgbox/toolbar_family.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_pen.h"
#include "msgbox/button_family.h"
#include "msgbox/control_families.h"
#include "msgbox/edit_family.h"
#include "msgbox/family_paint.h"
#include "msgbox/scroll_overlay.h"
#include "msgbox/skin_paint.h"
#include "win/code_page.h"

namespace radar {

namespace {

// Passes 1 to 8 and 10, run again over a container's children.
void RunContainerPasses(int dialogNumber, HWND container, int extraWidth) {
    ControlPass* passes = ControlPasses();
    for (int i = 0; i < kPassCount; ++i) {
        // The Statics slot is skipped, and empty slots in the pass table are too.
        if (i == static_cast<int>(PassSlot::Statics)) continue;
        if (ControlPass pass = passes[i]) pass(dialogNumber, container, extraWidth);
    }
}

// A container's buffer: the background under it as it was before it ever drew itself, kept
// while the dialog's base and the container's place stay the same. Containers write their
// look into the base under their children (the children's background), so the base under a
// container is not clean once it has drawn.
struct ContainerBuffer {
    // A memory DC from CreateRegisteredMemoryDc, owned by this entry and released through
    // ReleaseMemoryDc.
    HDC dc = nullptr;
    // The dialog base the capture was taken under; a different base makes the buffer stale.
    HDC capturedFrom = nullptr;
    // The control's client origin relative to the dialog window's top-left corner at capture time.
    POINT offset{};
    SIZE size{};
};

std::mutex& BufferLock() {
    // Function-local statics are created on first use, and C++ makes that creation thread-safe.
    static std::mutex lock;
    return lock;
}

std::map<HWND, ContainerBuffer>& Buffers() {
    static std::map<HWND, ContainerBuffer> buffers;
    return buffers;
}

// Where the control's client area lies in the dialog's window, and the dialog's base.
bool BasePlace(HWND control, HDC& base, POINT& offset) {
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = RecordOfControl(control);
    // This gives false when the control has no dialog record or the dialog has no base yet, and
    // the callers then do nothing.
    if (!record || !record->base) return false;
    RECT dialogRect{};
    GetWindowRect(record->window, &dialogRect);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    base = record->base;
    // For example, a dialog at (200,100) and a control client origin at (230,160) give an offset
    // of (30,60).
    offset = {origin.x - dialogRect.left, origin.y - dialogRect.top};
    return true;
}

// Puts the container's clean background on the canvas, taking it from the base the first
// time and whenever the base or the container's place or size has changed.
void UseCleanBackground(HWND control, ControlCanvas& canvas) {
    HDC base = nullptr;
    POINT offset{};
    // BasePlace takes and releases EngineLock before BufferLock is taken, so the two locks are not
    // held together here.
    if (!BasePlace(control, base, offset)) return;
    std::lock_guard lock(BufferLock());
    // operator[] creates an empty entry the first time a window paints.
    ContainerBuffer& buffer = Buffers()[control];
    const bool stale = !buffer.dc || buffer.capturedFrom != base || buffer.offset.x != offset.x ||
                       buffer.offset.y != offset.y || buffer.size.cx != canvas.Width() ||
                       buffer.size.cy != canvas.Height();
    if (stale) {
        if (buffer.dc) ReleaseMemoryDc(buffer.dc);
        buffer.dc = CreateRegisteredMemoryDc(canvas.Width(), canvas.Height());
        // When stale, the canvas's current content is saved as the clean copy and the canvas is
        // left as it is. If the DC cannot be created, the null dc keeps the entry stale, so the
        // next paint tries again.
        if (buffer.dc) BitBlt(buffer.dc, 0, 0, canvas.Width(), canvas.Height(), canvas.Dc(), 0, 0, SRCCOPY);
        buffer.capturedFrom = base;
        buffer.offset = offset;
        buffer.size = {canvas.Width(), canvas.Height()};
    } else {
        // When fresh, the saved copy overwrites whatever the base now holds under the container.
        BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), buffer.dc, 0, 0, SRCCOPY);
    }
}

// The container's look becomes the base under its children: their background.
void WriteUnderChildren(HWND control, ControlCanvas& canvas) {
    HDC base = nullptr;
    POINT offset{};
    if (!BasePlace(control, base, offset)) return;
    // GDI+ output is flushed so the BitBlt copies the finished look.
    canvas.Graphics().Flush();
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    // Only direct, visible children are covered; the base under hidden children stays as it was.
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        // Child positions are taken relative to the control's client origin. For a child at screen
        // (250,170), an origin of (230,160) and an offset of (30,60), x and y are (20,10) and the
        // base is written at (50,70).
        const int x = rect.left - origin.x, y = rect.top - origin.y;
        BitBlt(base, offset.x + x, offset.y + y, rect.right - rect.left, rect.bottom - rect.top, canvas.Dc(), x, y,
               SRCCOPY);
    }
}

void ForgetBuffer(HWND control) {
    std::lock_guard lock(BufferLock());
    auto found = Buffers().find(control);
    // A window without a buffer is left alone.
    if (found == Buffers().end()) return;
    if (found->second.dc) ReleaseMemoryDc(found->second.dc);
    Buffers().erase(found);
}

// The icon of the image list drawn grey (0x808080), keeping its shape.
void DrawGreyIcon(PlusGraphics& g, HIMAGELIST images, int index, float x, float y) {
    // ImageList_GetIcon makes a new icon; it is destroyed at the end whether or not the conversion
    // worked.
    HICON icon = ImageList_GetIcon(images, index, ILD_TRANSPARENT);
    if (!icon) return;
    PlusBitmap picture;
    if (picture.CreateFromHicon(icon)) {
        for (int py = 0; py < picture.Height(); ++py)
            for (int px = 0; px < picture.Width(); ++px) {
                PlusArgb pixel = 0;
                // Only pixels with some alpha are recoloured, and each keeps its alpha; fully
                // transparent pixels stay clear.
                if (picture.Pixel(px, py, pixel) && (pixel >> 24))
                    picture.SetPixel(px, py, (pixel & 0xFF000000) | 0x808080);
            }
        g.DrawImageRect(picture, x, y, static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
    }
    DestroyIcon(icon);
}

void RepaintToolbar(HWND toolbar) {
    // This paints at once through a window DC, outside WM_PAINT, with state 0.
    HDC dc = GetDC(toolbar);
    PaintToolbar(toolbar, dc, 0);
    ReleaseDC(toolbar, dc);
}

} // namespace

void ForgetContainerBuffer(HWND control) {
    ForgetBuffer(control);
}

void ToolbarPass(int dialogNumber, HWND parent, int extraWidth) {
    for (HWND toolbar : DirectChildren(parent, TOOLBARCLASSNAMEW)) {
        HWND container = nullptr;
        {
            std::lock_guard lock(EngineLock());
            DialogSkinRecord* record = DialogList().At(dialogNumber);
            if (!record || IsRegistered(record->families.toolbars, toolbar)) continue;
            ToolbarRecord entry;
            entry.window = toolbar;
            entry.font = reinterpret_cast<HFONT>(SendMessageW(toolbar, WM_GETFONT, 0, 0));
            entry.imageList = reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0));
            const int number = RegisterControl(record->families.toolbars, entry, dialogNumber, ToolbarProc);
            // The previous procedure saved at registration is also kept under kToolbarProc.
            SetPropW(toolbar, prop::kToolbarProc, GetPropW(toolbar, prop::kPreviousProc));
            SetIntProp(toolbar, prop::kToolbarNumber, number);
            SetIntProp(toolbar, prop::kToolbarDialog, dialogNumber);
            // The image list is only recorded here; WM_NCDESTROY removes the property without
            // deleting it.
            SetPropW(toolbar, prop::kImageObject, entry.imageList);
            // Only the toolbar's first child becomes a container. An absent or already registered
            // child leaves container null, so the passes are not run again.
            container = GetWindow(toolbar, GW_CHILD);
            if (container && !IsRegistered(record->families.containers, container)) {
                ToolbarRecord page;
                page.window = container;
                page.font = reinterpret_cast<HFONT>(SendMessageW(container, WM_GETFONT, 0, 0));
                RegisterControl(record->families.containers, page, dialogNumber, ContainerProc);
                // The container points back to its toolbar through kPageWindow.
                SetPropW(container, prop::kPageWindow, toolbar);
                EngineWindowLists()[kContainerWindowList].push_back(container);
            } else {
                container = nullptr;
            }
        }
        // The passes run after the lock is released, since passes such as StaticPass take
        // EngineLock themselves.
        if (container) RunContainerPasses(dialogNumber, container, extraWidth);
    }
}

void PaintToolbar(HWND toolbar, HDC target, UINT state) {
    ControlCanvas canvas(toolbar);
    if (!canvas.Valid()) return;
    NotePaint(toolbar, state);
    // The clean background must be in place before any drawing, or the buffer's first capture
    // would hold this toolbar's own look.
    UseCleanBackground(toolbar, canvas);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    // Shapes are drawn w-1 by h-1 so the one-pixel outline stays inside the canvas.
    FillRoundGradient(g, 0, 0, w - 1, h - 1, 5, ColorToArgb(0xFFFFFF, 100), ColorToArgb(0xFFFFFF, 10));
    StrokeRound(g, 0, 0, w - 1, h - 1, 5, ColorToArgb(0, 60));
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0));
    int iconW = 0, iconH = 0;
    if (images) ImageList_GetIconSize(images, &iconW, &iconH);
    const int hot = static_cast<int>(SendMessageW(toolbar, TB_GETHOTITEM, 0, 0));
    const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        RECT rect{};
        if (!SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)) ||
            !SendMessageW(toolbar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect)))
            continue;
        // Hidden buttons get neither background nor icon.
        if (button.fsState & TBSTATE_HIDDEN) continue;
        const float x = static_cast<float>(rect.left), y = static_cast<float>(rect.top);
        const float bw = static_cast<float>(rect.right - rect.left), bh = static_cast<float>(rect.bottom - rect.top);
        if (button.fsStyle & BTNS_SEP) {
            PlusPen dark(ColorToArgb(0, 60), 1), light(ColorToArgb(0xFFFFFF, 150), 1);
            // A separator is a dark line down the middle of its slot with a light line one pixel
            // to its right, each 3 pixels short of the top and bottom.
            g.DrawLine(dark, x + bw / 2, y + 3, x + bw / 2, y + bh - 3);
            g.DrawLine(light, x + bw / 2 + 1, y + 3, x + bw / 2 + 1, y + bh - 3);
            continue;
        }
        const bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
        const bool pressed = (button.fsState & TBSTATE_PRESSED) != 0;
        const bool checked = (button.fsState & TBSTATE_CHECKED) != 0;
        // Only enabled buttons get a background. Pressed or checked wins over hot, and a checked
        // one gets the mark colour over the accent gradient.
        if (enabled && (pressed || checked)) {
            // Button faces are inset 1 pixel at the left and top and 2 at the right and bottom.
            FillRoundGradient(g, x + 1, y + 1, bw - 3, bh - 3, 5, ColorToArgb(accent, 80), ColorToArgb(accent, 16));
            if (checked) FillRound(g, x + 1, y + 1, bw - 3, bh - 3, 5, ColorToArgb(kToolbarMarkColour, 80));
            StrokeRound(g, x + 1, y + 1, bw - 3, bh - 3, 5, ColorToArgb(0, 100));
        } else if (enabled && i == hot) {
            FillRoundGradient(g, x + 1, y + 1, bw - 3, bh - 3, 5, ColorToArgb(0xFFFFFF, 150), ColorToArgb(accent, 60));
            StrokeRound(g, x + 1, y + 1, bw - 3, bh - 3, 5, ColorToArgb(accent, 80));
            StrokeRound(g, x + 2, y + 2, bw - 5, bh - 5, 4, ColorToArgb(0xFFFFFF, 150));
        }
        if (images && button.iBitmap >= 0) {
            // Icons are centred in the button and moved one pixel right and down while pressed.
            // For a 24x22 button at (10,2) and a 16x16 icon, the icon goes to (14,5), or (15,6)
            // when pressed.
            const float ix = x + (bw - iconW) / 2 + (pressed ? 1 : 0), iy = y + (bh - iconH) / 2 + (pressed ? 1 : 0);
            if (enabled) {
                // ImageList_Draw is a GDI call, so GDI+ output is flushed first to keep the order
                // of drawing.
                g.Flush();
                ImageList_Draw(images, button.iBitmap, canvas.Dc(), static_cast<int>(ix), static_cast<int>(iy),
                               ILD_TRANSPARENT);
            } else {
                DrawGreyIcon(g, images, button.iBitmap, ix, iy);
            }
        }
    }
    // The base under the children is updated before they are redrawn, so they pick up this look as
    // their background.
    WriteUnderChildren(toolbar, canvas);
    ExcludeChildren(toolbar, target);
    canvas.Finish(target);
    RedrawChildren(toolbar);
}

LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // With skinning off, the toolbar keeps its system behaviour entirely.
    if (!Skin().skinControls) return CallPrevious(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        // The properties and the buffer go before the previous procedure sees the final message.
        RemovePropW(window, prop::kToolbarProc);
        RemovePropW(window, prop::kToolbarNumber);
        RemovePropW(window, prop::kToolbarDialog);
        RemovePropW(window, prop::kImageObject); // the image list stays its owner's
        ForgetBuffer(window);
        return CallPrevious(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_MOUSELEAVE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT:
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // The hot item is read before the message is handled so a mouse move can be compared with
        // it afterwards.
        const int hotBefore = static_cast<int>(SendMessageW(window, TB_GETHOTITEM, 0, 0));
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The previous procedure may have destroyed the window, in which case nothing is
        // repainted.
        if (!IsWindow(window)) return result;
        // A mouse move repaints only when the hot item changed; the other messages in this group
        // always repaint.
        if (message != WM_MOUSEMOVE || hotBefore != SendMessageW(window, TB_GETHOTITEM, 0, 0)) RepaintToolbar(window);
        return result;
    }
    case WM_WINDOWPOSCHANGING:
    case WM_MOVE:
    case WM_SIZE: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The window is invalidated without erasing, since painting covers the whole canvas.
        InvalidateRect(window, nullptr, FALSE);
        // Its child moves with it and is drawn again, unless it draws itself (a rich edit).
        if (HWND child = GetWindow(window, GW_CHILD))
            if (ClassNameOf(child) != L"RichEdit20A") InvalidateRect(child, nullptr, FALSE);
        return result;
    }
    case WM_ERASEBKGND:
        // Returning 1 skips erasing, so the clean background is not painted over with the class
        // brush.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintToolbar(window, dc, 0);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCPAINT:
        // Returning 0 leaves the nonclient area undrawn.
        return 0;
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

void PaintContainer(HWND container, HDC target, UINT state) {
    ControlCanvas canvas(container);
    if (!canvas.Valid()) return;
    NotePaint(container, state);
    // The clean background has to be in place before drawing, as in PaintToolbar.
    UseCleanBackground(container, canvas);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    // The page: the area below the tabs (the whole client area of a container without tabs).
    RECT page{0, 0, canvas.Width(), canvas.Height()};
    const int tabs = static_cast<int>(SendMessageW(container, TCM_GETITEMCOUNT, 0, 0));
    if (tabs > 0) {
        RECT first{};
        SendMessageW(container, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        // For example, with the first tab's bottom at 22 and a canvas height of 200, the page is
        // drawn from y 22 with a height of 177.
        page.top = first.bottom;
    }
    const float py = static_cast<float>(page.top);
    FillRound(g, 0, py, w - 1, h - py - 1, 5, ColorToArgb(0xFFFFFF, 100));
    StrokeRound(g, 0, py, w - 1, h - py - 1, 5, ColorToArgb(0, 80));
    StrokeRound(g, 1, py + 1, w - 3, h - py - 3, 4, ColorToArgb(0xFFFFFF, 120));
    const int current = static_cast<int>(SendMessageW(container, TCM_GETCURSEL, 0, 0));
    const ControlFont font = ControlFontInfo(container);
    for (int i = 0; i < tabs; ++i) {
        RECT rect{};
        if (!SendMessageW(container, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect))) continue;
        const bool selected = i == current;
        // The selected tab is raised 2 pixels and still reaches down to its rectangle's bottom.
        const float x = static_cast<float>(rect.left), y = static_cast<float>(rect.top) - (selected ? 2 : 0);
        const float tw = static_cast<float>(rect.right - rect.left), th = static_cast<float>(rect.bottom) - y;
        PlusPath shape;
        shape.Create();
        AddTopRoundPath(shape, x, y, tw - 1, th, 5);
        PlusSolidBrush body(ColorToArgb(0xFFFFFF, selected ? 200 : 80));
        g.FillPath(body, shape);
        if (selected) {
            PlusSolidBrush tint(ColorToArgb(accent, 10));
            g.FillPath(tint, shape);
        }
        PlusPen edge(ColorToArgb(0, selected ? 120 : 70), 1);
        g.DrawPath(edge, shape);
        if (selected) { // the selected tab opens onto the page
            PlusPen open(ColorToArgb(0xFFFFFF, 200), 1);
            // A pale line along the page's top edge covers the page outline under the selected
            // tab.
            g.DrawLine(open, x + 1, py, x + tw - 2, py);
        }
        wchar_t text[128] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // At most 127 characters are fetched, which leaves room for the terminator in the 128-slot
        // buffer.
        item.cchTextMax = 127;
        SendMessageW(container, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        DrawPlainText(g, ToGbk(text), {x, y, tw, th}, font.name, font.size, font.style,
                      ColorToArgb(ControlTextColour(container), 255), 1, 1);
    }
    // A faint outline around the whole client area is drawn last, over the tabs and the page.
    StrokeRound(g, 0, 0, w - 1, h - 1, 5, ColorToArgb(0, 40));
    // The base under the children is updated before they are redrawn, so they see the container's
    // look as their background.
    WriteUnderChildren(container, canvas);
    ExcludeChildren(container, target);
    canvas.Finish(target);
    RedrawChildren(container);
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Like its toolbar, it leaves the drawing to the system while skinning is off.
    if (!Skin().skinControls && message != WM_NCDESTROY) return CallPrevious(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: {
        {
            std::lock_guard lock(EngineLock());
            auto& containers = EngineWindowLists()[kContainerWindowList];
            // Removal uses erase-remove under EngineLock and drops every copy of the window from
            // the list.
            containers.erase(std::remove(containers.begin(), containers.end(), window), containers.end());
        }
        RemovePropW(window, prop::kPageWindow);
        ForgetBuffer(window);
        return CallPrevious(window, message, wParam, lParam);
    }
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING:
    case WM_MOVE:
    case WM_SIZE: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        // The window is invalidated without erasing, for the same reason as in ToolbarProc.
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintContainer(window, dc, 0);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DRAWITEM:
        // Its owner-drawn push buttons, painted as the dialog paints its own.
        if (lParam) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_BUTTON) {
                ButtonRecord button;
                bool found = false;
                {
                    std::lock_guard lock(EngineLock());
                    if (DialogSkinRecord* record = RecordOfControl(item->hwndItem)) {
                        // The lookup follows FindStatic: the 1-based kNumber must still name this
                        // button. The record is copied under the lock and painted outside it.
                        const size_t index = static_cast<size_t>(IntProp(item->hwndItem, prop::kNumber));
                        auto& buttons = record->families.buttons;
                        if (index >= 1 && index <= buttons.size() && buttons[index - 1].window == item->hwndItem) {
                            button = buttons[index - 1];
                            found = true;
                        }
                    }
                }
                if (found) {
                    // The button is painted with the item's DC and item state. An unregistered
                    // button, or a control of another type, goes to the previous procedure.
                    PaintButton(button, item->hDC, item->itemState);
                    return TRUE;
                }
            }
        }
        return CallPrevious(window, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: {
        // A brush from KeyedPaintBrush wins. Otherwise text is drawn transparent with the
        // control's colour over a null brush, so the skinned background shows through.
        if (HBRUSH brush = KeyedPaintBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
        auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ControlTextColour(reinterpret_cast<HWND>(lParam)));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_NCPAINT:
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY: {
        // What its children report goes on to the dialog, as if they were the dialog's own.
        const HWND sender = message == WM_COMMAND
                                ? reinterpret_cast<HWND>(lParam)
                                : (lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr);
        // Only messages from direct children are forwarded, and the root window's answer is
        // returned. A WM_NOTIFY with a null lParam has no sender and goes to the previous
        // procedure.
        if (sender && GetParent(sender) == window)
            return SendMessageW(GetAncestor(window, GA_ROOT), message, wParam, lParam);
        return CallPrevious(window, message, wParam, lParam);
    }
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

} // namespace radar
