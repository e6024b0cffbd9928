// For the contact sheet of the skins (tools/make_skin_sheet.sh): the program's real main window,
// made after the program's own start-up (which maps the skin library from the program's bytes
// and attaches skin 20), then given skin N through the program's own skin selection, until the
// process is ended.
//   skin_preview.exe N
#include <windows.h>

#include <cstdlib>

#include "app/main_window.h"
#include "app/program.h"
#include "app/program_globals.h"
#include "desktop/skin_selection.h"
#include "win/message_pump.h"

using namespace radar;

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const int number = _wtoi(argv[1]);
    if (number < 1 || number > kSkinCount) return 2;
    StartProgramServices();
    MainWindow window;
    if (!window.Create()) return 3;
    if (number != 20) SelectSkin(*Globals().skinLibrary, number);
    window.Show();
    // Clear of the tray's greeting balloon in the screen's top-left corner.
    SetWindowPos(window.Hwnd(), nullptr, 120, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetForegroundWindow(window.Hwnd());
    return RunMessageLoop();
}
