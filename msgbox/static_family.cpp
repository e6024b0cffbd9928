/*
 * Registers a dialog's static controls with the skin engine, subclasses them with StaticProc and
 * paints them onto a ControlCanvas. StaticPass records each new static's kind, picture alignment
 * and font under EngineLock, then widens text statics once the lock is released. On each message
 * StaticProc takes a copy of the record through FindStatic, so no lock is held while painting.
 * PaintStatic picks the text, bitmap or icon routine. A static with nothing to show is painted by
 * its previous procedure onto a canvas instead.
 */
#include "msgbox/static_family.h"

#include <algorithm>

#include "gdiplus/plus_image.h"
#include "msgbox/control_families.h"
#include "msgbox/skin_paint.h"
#include "win/code_page.h"

namespace radar {

bool FindStatic(HWND window, StaticRecord& copy) {
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = RecordOfControl(window);
    if (!record) return false;
    // The kNumber property is a 1-based index into the dialog's statics list. The entry counts
    // only if it still names this window, so a number that is zero, out of range or points at
    // another window gives false.
    const size_t index = static_cast<size_t>(IntProp(window, prop::kNumber));
    auto& statics = record->families.statics;
    if (index < 1 || index > statics.size() || statics[index - 1].window != window) return false;
    // A copy is handed out so callers can paint after the lock is released.
    copy = statics[index - 1];
    return true;
}

namespace {

std::wstring TextOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    // One extra slot holds the terminator that GetWindowTextW writes.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int n = GetWindowTextW(window, text.data(), length + 1);
    // The string is cut to the count actually copied, and it is empty when the call returns 0.
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

HICON IconOf(HWND window) {
    return reinterpret_cast<HICON>(SendMessageW(window, STM_GETICON, 0, 0));
}

HBITMAP BitmapOf(HWND window) {
    return reinterpret_cast<HBITMAP>(SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

void DrawTextStatic(const StaticRecord& record, ControlCanvas& canvas) {
    ControlFont font = record.font;
    // A record with no font name takes the parent's font instead.
    if (font.name.empty()) font = ControlFontInfo(GetParent(record.window));
    TextStyle style;
    style.textColour = ControlTextColour(record.window);
    style.haloColour = 0xFFFFFF;
    style.factor = 4;
    style.fontName = font.name;
    style.size = font.size;
    style.fontStyle = font.style;
    // The string's own padding (a sixth of an em each side) is what the -2 start takes back;
    // the layout ends where the string's right padding meets the control's edge, so a line
    // is wrapped inside the control instead of running past its edge and being cut off.
    const float width = canvas.Width() + 4;
    DrawControlText(canvas.Graphics(), ToGbk(TextOf(record.window)),
                    {-2, 0, width, static_cast<float>(canvas.Height())}, style);
}

void DrawBitmapStatic(const StaticRecord& record, ControlCanvas& canvas) {
    PlusBitmap picture;
    // A bitmap wins over an icon. If neither yields a valid picture, nothing is drawn.
    if (HBITMAP bitmap = BitmapOf(record.window)) {
        picture.CreateFromHbitmap(bitmap);
    } else if (HICON icon = IconOf(record.window)) {
        picture.CreateFromHicon(icon);
    }
    if (!picture.Valid()) return;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    const float pw = static_cast<float>(picture.Width()), ph = static_cast<float>(picture.Height());
    PlusGraphics& g = canvas.Graphics();
    // Alignment 3 stretches the picture over the canvas, 2 centres it, 1 puts it at the bottom
    // right, and anything else puts it at the top left. For a 100x40 canvas and a 32x32 picture,
    // case 2 draws at (34,4) and case 1 at (68,8).
    switch (record.imageAlignment) {
    case 3:
        g.DrawImageRect(picture, 0, 0, w, h);
        break;
    case 2:
        g.DrawImageRect(picture, (w - pw) / 2, (h - ph) / 2, pw, ph);
        break;
    case 1:
        g.DrawImageRect(picture, w - pw, h - ph, pw, ph);
        break;
    default:
        g.DrawImageRect(picture, 0, 0, pw, ph);
        break;
    }
}

void DrawIconStatic(const StaticRecord& record, ControlCanvas& canvas) {
    HICON icon = IconOf(record.window);
    if (!icon) return;
    // Pending GDI+ drawing is flushed first so the GDI icon lands on top of it.
    canvas.Graphics().Flush();
    // Alignment 3 stretches the icon to the canvas; otherwise DrawIcon places it at the top left.
    if (record.imageAlignment == 3)
        DrawIconEx(canvas.Dc(), 0, 0, icon, canvas.Width(), canvas.Height(), 0, nullptr, DI_NORMAL);
    else
        DrawIcon(canvas.Dc(), 0, 0, icon);
}

bool NothingToDraw(const StaticRecord& record) {
    if (record.kind == kStaticText) {
        std::wstring text = TextOf(record.window);
        // Empty text also counts as nothing to draw, since all_of holds on an empty range.
        return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c == L' '; });
    }
    return !IconOf(record.window) && !BitmapOf(record.window);
}

} // namespace

void StaticPass(int dialogNumber, HWND parent, int extraWidth) {
    // With control skinning off, statics are neither registered nor widened.
    if (!Skin().skinControls) return;
    for (HWND control : DirectChildren(parent, L"Static")) {
        const auto style = static_cast<uint32_t>(GetWindowLongPtrW(control, GWL_STYLE));
        int number = 0;
        StaticRecord entry;
        {
            std::lock_guard lock(EngineLock());
            DialogSkinRecord* record = DialogList().At(dialogNumber);
            // Leaving the block through continue releases the lock; already registered statics are
            // skipped, so a static is widened at most once.
            if (!record || IsRegistered(record->families.statics, control)) continue;
            entry.window = control;
            entry.kind = StaticKindOf(style);
            if (entry.kind != kStaticText) entry.imageAlignment = StaticImageAlignmentOf(style);
            entry.font = ControlFontInfo(control);
            number = RegisterControl(record->families.statics, entry, dialogNumber, StaticProc);
        }
        // Widening happens only when RegisterControl returned a nonzero number. For example, a
        // 120-pixel text static with an extraWidth of 8 becomes 128 wide, and its height and place
        // stay the same.
        if (number && entry.kind == kStaticText) {
            RECT rect{};
            GetWindowRect(control, &rect);
            SetWindowPos(control, nullptr, 0, 0, rect.right - rect.left + extraWidth, rect.bottom - rect.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void PaintStatic(const StaticRecord& record, HDC target) {
    ControlCanvas canvas(record.window);
    if (!canvas.Valid()) return;
    if (record.kind == kStaticText)
        DrawTextStatic(record, canvas);
    else if (record.kind == kStaticBitmap)
        DrawBitmapStatic(record, canvas);
    else
        DrawIconStatic(record, canvas);
    // Statics are the one family that leaves the dialog's surface as it is.
    canvas.Finish(target, false);
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCDESTROY is handed to ForgetControl before any lookup.
    if (message == WM_NCDESTROY) return ForgetControl(window, message, wParam, lParam);
    StaticRecord record;
    // Windows that are not registered statics go straight to the previous procedure.
    if (!FindStatic(window, record)) return CallPrevious(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        // GDI objects kept in these two properties are deleted with the window.
        if (HANDLE object = RemovePropW(window, prop::kDrawObject)) DeleteObject(object);
        if (HANDLE object = RemovePropW(window, prop::kImageObject)) DeleteObject(object);
        return CallPrevious(window, message, wParam, lParam);
    case WM_MOVE:
        // A moved static is invalidated, because the background under it is now different.
        InvalidateRect(window, nullptr, TRUE);
        return CallPrevious(window, message, wParam, lParam);
    case WM_SETTEXT: {
        // The previous procedure stores the new text first; the static is then repainted at once
        // through a window DC rather than waiting for WM_PAINT.
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        HDC dc = GetDC(window);
        PaintStatic(record, dc);
        ReleaseDC(window, dc);
        return result;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (NothingToDraw(record)) {
            // The system draws it, onto a copy of the background under it.
            ControlCanvas canvas(window);
            if (canvas.Valid()) {
                // The canvas's graphics is released before the previous procedure draws into the
                // canvas DC, passed as wParam of WM_PAINT.
                canvas.Graphics().Release();
                CallPrevious(window, WM_PAINT, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
                canvas.Finish(dc, false);
            }
        } else {
            PaintStatic(record, dc);
        }
        EndPaint(window, &paint);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        // Returning 1 skips erasing; the DC is only given a transparent mode and the control's
        // text colour.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ControlTextColour(window));
        return 1;
    }
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

} // namespace radar
