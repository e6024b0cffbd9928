// For the contact sheet of the skins (tools/make_skin_sheet.sh): the program's real main window
// in skin N, until the process is ended.
//   skin_preview.exe N SKIN_LIBRARY.dll SKINS_DIR
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "win/code_page.h"
#include "win/message_pump.h"

using namespace radar;

namespace {

using AttachRes = int(WINAPI*)(const unsigned char*, int, int, int, int, int, int, int, int, int);
using SetWindowAlpha = int(WINAPI*)(HWND, int, int, int, int, int, int, int, int, int);

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    const int number = _wtoi(argv[1]);
    HMODULE library = LoadLibraryW(argv[2]);
    if (!library) return 3;
    auto attach = reinterpret_cast<AttachRes>(reinterpret_cast<void*>(GetProcAddress(library, "SkinH_AttachRes")));
    auto alpha =
        reinterpret_cast<SetWindowAlpha>(reinterpret_cast<void*>(GetProcAddress(library, "SkinH_SetWindowAlpha")));
    if (!attach || !alpha) return 4;
    wchar_t name[32];
    std::swprintf(name, 32, L"\\skin%02d.she", number);
    std::vector<unsigned char> file;
    if (FILE* in = _wfopen((std::wstring(argv[3]) + name).c_str(), L"rb")) {
        unsigned char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            file.insert(file.end(), buffer, buffer + n);
        std::fclose(in);
    }

    StartProgramServices();
    MainWindow window;
    if (!window.Create()) return 5;
    if (attach(file.data(), static_cast<int>(file.size()), 0, 0, 0, 0, 0, 0, 0, 0) != 1) return 6;
    alpha(window.Hwnd(), 480, 0, 0, 0, 0, 0, 0, 0, 0);
    window.Show();
    // Clear of the tray's greeting balloon in the screen's top-left corner.
    SetWindowPos(window.Hwnd(), nullptr, 120, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetForegroundWindow(window.Hwnd());
    return RunMessageLoop();
}
