// Prints where the client area of the first visible top-level window of a class lies on the
// screen, as "X Y", for the scripts that click the program as a user would. The skin draws the
// caption and frame inside the window, so the window's own position is not the client's.
//   client_origin.exe CLASS      (exit code 1 when no such window is shown)
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, argv[1], nullptr)) != nullptr)
        if (IsWindowVisible(window)) break;
    if (window == nullptr) return 1;
    POINT origin{0, 0};
    if (!ClientToScreen(window, &origin)) return 1;
    std::printf("%ld %ld\n", origin.x, origin.y);
    return 0;
}
