// The skin library's entry point and its two exports. The program maps this image itself and
// calls the entry point with a module handle of 0, so nothing here may need the handle.
#include <windows.h>

#include "desktop/skin_library/skin_state.h"
#include "desktop/skin_library/window_skinner.h"

using namespace radar::skin;

extern "C" BOOL WINAPI SkinLibraryEntry(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

// Attaches the skin file at `file` (`length` bytes, head included) to every window of the calling
// thread, now and later. 1 when the skin is in use, 0 when the file is not a skin (the skin in
// use, if any, stays).
extern "C" int WINAPI SkinH_AttachRes(const unsigned char* file, int length, int, int, int, int, int, int, int, int) {
    if (!file || length <= 0) return 0;
    Theme* theme = DecodeTheme(file, static_cast<size_t>(length));
    if (!theme) return 0;
    Theme* old = SwapTheme(theme);
    const bool ok = SkinCallingThread();
    FreeTheme(old);
    return ok ? 1 : 0;
}

// Makes a top-level window translucent: 0..255 is the alpha of a layered window; a larger value
// means fully opaque, and the window stops being layered. 1 when done, 0 for no such window, a
// child window or a negative alpha.
extern "C" int WINAPI SkinH_SetWindowAlpha(HWND hwnd, int alpha, int, int, int, int, int, int, int, int) {
    if (!IsWindow(hwnd) || alpha < 0) return 0;
    if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) return 0;
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (alpha > 255) {
        if (exStyle & WS_EX_LAYERED) {
            SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        return 1;
    }
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    return SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA) ? 1 : 0;
}
