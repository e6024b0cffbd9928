/*
 * Runs the skinned dialog's window procedure and its opening and closing animations.
 * DialogWindowProc looks up the dialog's record on every message; with no record left, everything
 * goes to the procedure saved in the window's property. Otherwise it paints through PaintDialog,
 * suppresses the system's non-client drawing, tracks the close button's hot state and paints
 * owner-drawn buttons from the record. The first paint starts a fade-in on a separate thread,
 * shared through g_fading and g_fadeThread, and that thread's handle is closed when the next fade
 * starts or at WM_NCDESTROY.
 */
#include "msgbox/dialog_skin.h"

#include <atomic>

#include "msgbox/button_family.h"
#include "msgbox/family_paint.h"
#include "msgbox/skin_paint.h"

namespace radar {

namespace {

// At most one fade-in runs at a time. The flag is cleared when that fade ends, so a box
// opened later, while the first is still up, fades in as well.
std::atomic<bool> g_fading{false};
// Handle of the last fade thread started, taken and closed by FinishFadeThread.
std::atomic<HANDLE> g_fadeThread{nullptr};
constexpr DWORD kFadeJoinMs = 5000;

DWORD WINAPI FadeInDialog(void* parameter) {
    auto window = static_cast<HWND>(parameter);
    for (int i = 1; i <= kFadeInSteps; ++i) {
        Sleep(static_cast<DWORD>(FadeInDelayMs(i)));
        SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(FadeInAlpha(i)), LWA_ALPHA);
    }
    // Cleared only after the last step, so StartFadeIn treats the fade as running until the window
    // has its final alpha.
    g_fading = false;
    return 0;
}

// Closes the handle of the fade-in thread once it has ended (bounded wait), so a box
// leaves no thread behind.
void FinishFadeThread() {
    HANDLE thread = g_fadeThread.exchange(nullptr);
    if (!thread) return;
    WaitForSingleObject(thread, kFadeJoinMs);
    CloseHandle(thread);
}

void StartFadeIn(HWND window, DialogSkinRecord& record) {
    // Each record fades at most once, on its first WM_PAINT.
    if (record.fadeStarted) return;
    record.fadeStarted = true;
    // exchange returns the earlier value, so only the caller that turns the flag from false to
    // true starts a thread.
    if (g_fading.exchange(true)) {
        // Another box is fading in right now: show this one without the animation.
        SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(FadeInAlpha(kFadeInSteps)), LWA_ALPHA);
        return;
    }
    FinishFadeThread(); // the previous fade has ended: its flag was cleared
    HANDLE thread = CreateThread(nullptr, 0, FadeInDialog, window, 0, nullptr);
    // Without a thread the flag is cleared again so later boxes can fade, and this one goes
    // straight to the final alpha.
    if (!thread) {
        g_fading = false;
        SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(FadeInAlpha(kFadeInSteps)), LWA_ALPHA);
        return;
    }
    g_fadeThread = thread;
}

DialogSkinRecord* RecordOf(HWND window) {
    std::lock_guard lock(EngineLock());
    return DialogList().Find(window);
}

LRESULT Previous(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The earlier procedure stored in the kPreviousProc property; when it is absent the default
    // procedure answers.
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, prop::kPreviousProc));
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

void PaintDrawItem(HWND window, const DRAWITEMSTRUCT& item) {
    if (item.CtlType == ODT_BUTTON) {
        ButtonRecord button;
        bool found = false;
        {
            std::lock_guard lock(EngineLock());
            DialogSkinRecord* record = DialogList().Find(window);
            // The control's number is 1-based: number 3 selects buttons[2], and the stored window
            // must match as well, so a control whose number no longer fits paints nothing.
            const size_t index = static_cast<size_t>(IntProp(item.hwndItem, prop::kNumber));
            if (record && index >= 1 && index <= record->families.buttons.size() &&
                record->families.buttons[index - 1].window == item.hwndItem) {
                // The entry is copied under the lock and painted after the lock is released, so
                // PaintButton runs without holding the engine lock.
                button = record->families.buttons[index - 1];
                found = true;
            }
        }
        if (found) PaintButton(button, item.hDC, item.itemState);
    }
    // Menu items would be painted only for menus in the registered-menu list, to which
    // nothing adds; other item types are left as they are.
}

} // namespace

void ShrinkFadeOut(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int cw = client.right, ch = client.bottom;
    if (cw <= 0 || ch <= 0) return;
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // The client area is captured with the layered style removed; the style is put back before the
    // loop, whose frames go through UpdateLayered.
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
    HDC a = CreateRegisteredMemoryDc(cw, ch);
    HDC b = CreateRegisteredMemoryDc(cw, ch);
    if (HDC clientDc = GetDC(window)) {
        if (a) BitBlt(a, 0, 0, cw, ch, clientDc, 0, 0, SRCCOPY);
        ReleaseDC(window, clientDc);
    }
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    if (a && b) {
        RECT rect{};
        GetWindowRect(window, &rect);
        int x = rect.left, y = rect.top, W = rect.right - rect.left, H = rect.bottom - rect.top;
        const int fullW = W, fullH = H;
        // Ten steps each take a tenth off the size and 25 off the alpha, moving the origin by half
        // a step so the box shrinks about its centre: for 300 by 200 the frames run 270 by 180
        // down to 0 by 0, alpha 230 down to 5, with sleeps of 19 ms down to 10 ms.
        const int dx = W / 10, dy = H / 10;
        int alpha = 255;
        for (int i = 1; i <= 10; ++i) {
            W -= dx;
            H -= dy;
            StretchBlt(b, 0, 0, W, H, a, 0, 0, fullW, fullH, SRCCOPY);
            alpha -= 25;
            x += dx / 2;
            y += dy / 2;
            LayeredUpdate update;
            update.dc = b;
            update.useDc = true;
            update.alpha = alpha;
            update.useAlpha = true;
            update.x = x, update.y = y, update.width = W, update.height = H;
            update.useX = update.useY = update.useWidth = update.useHeight = true;
            UpdateLayered(window, update);
            Sleep(static_cast<DWORD>(20 - i));
        }
    }
    ReleaseMemoryDc(a);
    ReleaseMemoryDc(b);
}

LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogSkinRecord* record = RecordOf(window);
    if (!record) return Previous(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: {
        RECT rect{};
        GetWindowRect(window, &rect);
        // The region follows the window size and passes to the system, which owns it after
        // SetWindowRgn; the title buttons are then laid out again under the engine lock.
        SetWindowRgn(window, CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1, 5, 5),
                     TRUE);
        {
            std::lock_guard lock(EngineLock());
            LayoutTitleButtons(*record);
        }
        return Previous(window, message, wParam, lParam);
    }
    case WM_ACTIVATE:
        // The dialog is now active, so this thread's CBT hook is taken out.
        RemoveDialogHook();
        return Previous(window, message, wParam, lParam);
    case WM_SETFOCUS:
        ShrinkFadeOut(window);
        return Previous(window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the update region, but PaintDialog draws through the window DC,
        // frame and caption included.
        BeginPaint(window, &paint);
        PaintDialog(window, *record);
        EndPaint(window, &paint);
        // The fade starts only after a complete paint, so the animation shows the painted surface.
        StartFadeIn(window, *record);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_DRAWITEM:
        if (lParam) {
            DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            PaintDrawItem(window, item);
        }
        return Previous(window, message, wParam, lParam);
    case WM_NCDESTROY: {
        // The fade thread is waited for before the record is released; the previous procedure is
        // read first so the message still reaches it, whatever ReleaseDialog does to the window's
        // properties.
        if (record->fadeStarted) FinishFadeThread();
        auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, prop::kPreviousProc));
        ReleaseDialog(window);
        return previous ? CallWindowProcW(previous, window, message, wParam, lParam)
                        : DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_NCHITTEST:
        // Hit testing comes wholly from DialogHitTest, and the next two cases keep the system from
        // drawing the frame and caption.
        return DialogHitTest(window, lParam);
    case WM_NCPAINT:
        return 0;
    case WM_NCACTIVATE:
        return 1;
    case WM_NCMOUSEMOVE:
        if (wParam == HTCLOSE) {
            // closeHot keeps repeated moves over the close button from redrawing it each time;
            // index 0 is the button drawn as the close button here.
            if (!record->closeHot) {
                DrawTitleButton(*record, 0, nullptr, false, true);
                record->closeHot = true;
                // The pointer may leave straight into a control or off the box, with no
                // further move over the frame: the leave puts the resting look back.
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE | TME_NONCLIENT, window, 0};
                TrackMouseEvent(&track);
            }
            return 0;
        }
        if (record->closeHot) {
            DrawTitleButton(*record, 0, nullptr, false, false);
            record->closeHot = false;
        }
        return Previous(window, message, wParam, lParam);
    case WM_NCMOUSELEAVE:
        if (record->closeHot) {
            DrawTitleButton(*record, 0, nullptr, false, false);
            record->closeHot = false;
        }
        return Previous(window, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        // The press is swallowed so the system starts no close-button tracking of its own; the
        // release alone closes the box.
        if (wParam == HTCLOSE) return 0;
        return Previous(window, message, wParam, lParam);
    case WM_NCLBUTTONUP:
        if (wParam == HTCLOSE) {
            SendMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        }
        return Previous(window, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // While a skinned control's own drawing is made into a colour-key layer.
        if (HBRUSH brush = KeyedPaintBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
        return Previous(window, message, wParam, lParam);
    case WM_CHANGEUISTATE:
        // An initialising UI-state change is dropped, so the previous procedure never sees it.
        if (LOWORD(wParam) == UIS_INITIALIZE) return 0;
        return Previous(window, message, wParam, lParam);
    default:
        return Previous(window, message, wParam, lParam);
    }
}

} // namespace radar
