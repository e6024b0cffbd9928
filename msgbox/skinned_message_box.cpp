#include "msgbox/skinned_message_box.h"

#include "msgbox/dialog_skin.h"
#include "msgbox/family_install.h"
#include "win/code_page.h"

namespace radar {

int SkinnedMessageBox(HWND owner, const std::string& text, UINT style, const std::string& title) {
    InstallControlFamilies();
    InstallDialogHook();
    std::wstring textW = ToWide(text);
    std::wstring titleW = ToWide(title);
    const int pressed = MessageBoxExW(owner, textW.c_str(), titleW.c_str(), style, 0);
    // A box that never came up leaves no hook behind on this thread.
    RemoveDialogHook();
    return pressed - 1;
}

} // namespace radar
