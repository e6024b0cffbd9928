/*
 * Reads the screen's vertical DPI once per process and falls back to 96 when no screen context or
 * no positive value comes back.
 */
#include "win/dpi.h"

namespace radar {

int SystemDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

} // namespace radar
