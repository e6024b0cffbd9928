/*
 * Helpers for tests that show a skinned message box on the current thread and inspect it while it
 * is up. ShowAndInspect arms a timed loop callback, then blocks inside SkinnedMessageBox. The
 * callback finds the thread's visible dialog window and waits until its layered alpha reaches 240
 * and it has a dialog surface. It then runs inspect and end once. If the box never gets there, it
 * records a failure, posts close messages and makes the call return -2.
 */
#include "tests/msgbox/box_inspection.h"

#include <gtest/gtest.h>

#include "msgbox/dialog_skin.h"
#include "msgbox/skinned_message_box.h"
#include "tests/support/loop_callback.h"

namespace radar::test {

namespace {
constexpr UINT kTickMs = 20;
// At 20 ms a tick, 60000 / 20 gives 3000 ticks before giving up.
constexpr int kGiveUpTicks = 60000 / kTickMs; // one minute on a busy machine
struct FindBox {
    HWND box = nullptr;
};
BOOL CALLBACK TakeBox(HWND window, LPARAM param) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    // Returning FALSE stops the enumeration at the first visible dialog-class window.
    if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    reinterpret_cast<FindBox*>(param)->box = window;
    return FALSE;
}
} // namespace

HWND ThreadBox(DWORD threadId) {
    FindBox find;
    EnumThreadWindows(threadId, TakeBox, reinterpret_cast<LPARAM>(&find));
    return find.box;
}

int BoxAlpha(HWND box) {
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    // A window with no layered attributes reads as 0, so the wait goes on.
    if (!GetLayeredWindowAttributes(box, &key, &alpha, &flags)) return 0;
    return alpha;
}

void Click(HWND control) {
    // Both messages are sent synchronously at client point (5, 5), down before up.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

bool HasProp(HWND window, const wchar_t* name) {
    return GetPropW(window, name) != nullptr;
}

COLORREF SurfacePixel(HWND box, int x, int y) {
    return GetPixel(DialogSurface(box), x, y);
}

int ShowAndInspect(const std::string& text, UINT style, const std::function<void(HWND)>& inspect,
                   const std::function<void(HWND)>& end) {
    int ticks = 0;
    bool gaveUp = false;
    bool inside = false;
    LoopCallback callback(kTickMs, [&] {
        // inspect may let messages be processed: the timer must not come in again meanwhile.
        if (inside) return false;
        HWND box = ThreadBox(GetCurrentThreadId());
        if (!box) return ++ticks > kGiveUpTicks;
        if ((BoxAlpha(box) < 240 || !DialogSurface(box)) && ++ticks <= kGiveUpTicks) return false;
        if (ticks > kGiveUpTicks) {
            gaveUp = true;
            ADD_FAILURE() << "the box never faded in";
            PostMessageW(box, WM_CLOSE, 0, 0);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        }
        inside = true;
        inspect(box);
        end(box);
        inside = false;
        return true;
    });
    const int result = SkinnedMessageBox(nullptr, text, style, "提示：");
    // -2 lets callers tell a box that never faded in from any real button result.
    return gaveUp ? -2 : result;
}

} // namespace radar::test
