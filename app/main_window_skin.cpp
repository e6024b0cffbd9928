// Steps 6 and 7 of the main window's creation: the program's look from skin 20 of the skin
// library mapped at start-up, and the window's alpha.
#include "app/main_window.h"

#include "app/program_globals.h"
#include "desktop/skin_selection.h"

namespace radar {

namespace {
constexpr int32_t kStartSkin = 20;
// Above 255: the library makes the window fully opaque.
constexpr int32_t kMainWindowAlpha = 480;
} // namespace

void MainWindow::ApplySkin() {
    if (!GlobalsBuilt()) return; // a window made by a test without the program's start-up
    SelectSkin(*Globals().skinLibrary, kStartSkin);
    SetSkinAlpha(*Globals().skinLibrary, Hwnd(), kMainWindowAlpha);
}

} // namespace radar
