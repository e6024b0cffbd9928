#pragma once
// A top-level window for a test, of a class the test names, with the test's own procedure.
#include <windows.h>

namespace radar::test {

// Registers the class (a second registration of the same class fails harmlessly) and makes a
// window of it at the screen's corner.
inline HWND MakeTestWindow(const wchar_t* className, WNDPROC procedure, DWORD style, int width = 50, int height = 50,
                           const wchar_t* title = L"") {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, title, style, 0, 0, width, height, nullptr, nullptr, wc.hInstance, nullptr);
}

} // namespace radar::test
