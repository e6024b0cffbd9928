#include "app/contact_links.h"

#include <windows.h>
#include <shellapi.h>

#include "app/addresses.h"
#include "win/code_page.h"

namespace radar {

void OpenLink(const std::string& link) {
    std::wstring linkW = ToWide(link);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // No error box for an unknown scheme, and no waiting for the started program.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_ASYNCOK;
    info.lpVerb = L"open";
    info.lpFile = linkW.c_str();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

void OpenContactLink() {
    OpenLink(ChatLink());
}

void FeedbackToAuthor() {
    OpenLink(BlogLink());
    OpenContactLink();
}

} // namespace radar
