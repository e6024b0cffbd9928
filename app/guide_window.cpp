#include "app/guide_window.h"

#include <algorithm>
#include <string_view>

#include "app/program_globals.h"
#include "gdiplus/plus_picture.h"
#include "win/message_pump.h"
#include "win/work_area.h"

namespace radar {

namespace {

const char kCaption[] = "青禾-包裹雷达使用说明";
constexpr DWORD kGuideStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr RECT kDesignRect{50, 50, 50 + 1792, 50 + 1088};
constexpr int kPictureBoxWidth = 1784;
constexpr int kPictureBoxHeight = 1032;
constexpr wchar_t kPictureResource[] = L"GUIDE_PICTURE";

// The picture's JPEG bytes among the program's resources; empty when the module has none.
std::string_view PictureBytes() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, kPictureResource, MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!resource) return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    return {static_cast<const char*>(bytes), SizeofResource(module, resource)};
}

} // namespace

GuideWindow::~GuideWindow() {
    DestroyOwnWindow();
}

bool GuideWindow::Create(HWND owner) {
    HICON icon = GlobalsBuilt() ? Globals().programIcon : nullptr;
    RegisterWindowClass(kGuideWindowClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon, icon);
    return CreateTopLevel(kGuideWindowClass, kCaption, kGuideStyle, 0, kDesignRect, owner);
}

LRESULT GuideWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        GuideCreated();
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID != kGuidePictureBoxId) break;
        DrawPicture(item);
        return TRUE;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) Close();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    default:
        if (IsWorkAreaChange(message, wParam)) {
            FitToScreen();
            return 0;
        }
        break;
    }
    return DefaultProc(message, wParam, lParam);
}

// The owner is enabled before the guide goes, so the activation passes back to it rather than
// to another program's window.
void GuideWindow::Close() {
    if (ownerToEnable_ && IsWindow(ownerToEnable_)) EnableWindow(ownerToEnable_, TRUE);
    ownerToEnable_ = nullptr;
    DestroyWindow(Hwnd());
}

void GuideWindow::GuideCreated() {
    pictureBox_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, kPictureBoxWidth,
                                  kPictureBoxHeight, Hwnd(), reinterpret_cast<HMENU>(kGuidePictureBoxId),
                                  GetModuleHandleW(nullptr), nullptr);
    picture_ = BitmapFromPictureBytes(PictureBytes());
    FitToScreen();
}

// The screen's size, as far as the work area allows (not under the taskbar), at the design
// place or as near it as that leaves room.
void GuideWindow::FitToScreen() {
    MoveWindowTo(Hwnd(), FitMonitorSizedWindow(kDesignRect.left, kDesignRect.top, AreasOfWindow(Hwnd())));
    if (pictureBox_) InvalidateRect(pictureBox_, nullptr, TRUE);
}

// The picture at its own size from the top left, clipped by the box (which is a little narrower
// than the picture). Where the window is smaller than the picture (a small screen), the picture
// is scaled down as a whole instead, so that all of it shows.
void GuideWindow::DrawPicture(const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    BITMAP info{};
    if (!picture_ || !GetObjectW(picture_.Get(), sizeof(info), &info)) return;
    RECT client;
    GetClientRect(Hwnd(), &client);
    const double scale = std::min(
        {1.0, static_cast<double>(client.right) / info.bmWidth, static_cast<double>(client.bottom) / info.bmHeight});
    const int width = std::max(1, static_cast<int>(info.bmWidth * scale));
    const int height = std::max(1, static_cast<int>(info.bmHeight * scale));
    MemoryDc source(CreateCompatibleDC(item.hDC));
    if (!source) return;
    HGDIOBJ old = SelectObject(source.Get(), picture_.Get());
    if (width == info.bmWidth && height == info.bmHeight) {
        BitBlt(item.hDC, 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(item.hDC, HALFTONE);
        SetBrushOrgEx(item.hDC, 0, 0, nullptr);
        StretchBlt(item.hDC, 0, 0, width, height, source.Get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    SelectObject(source.Get(), old);
}

void ShowGuide(HWND owner) {
    GuideWindow guide;
    if (!guide.Create(owner)) return;
    HWND hwnd = guide.Hwnd();
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
        guide.EnableOwnerOnClose(owner);
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    SetForegroundWindow(hwnd);
    // Ends when the window is gone: closed by the user, or destroyed with its owner when the
    // program ends.
    RunLoopWhileWindowExists(hwnd);
    // Gone some other way than its own close (the program ending): the owner is enabled here.
    if (ownerWasEnabled && IsWindow(owner) && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
}

} // namespace radar
