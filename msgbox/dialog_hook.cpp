/*
 * Skins standard dialog boxes (class #32770) as they activate, on any thread that has installed
 * the CBT hook. SkinDialog widens and rounds the dialog, then builds its record with one close
 * title button. It makes the dialog layered and fully transparent, appends the record to the
 * dialog list, and runs the control passes. Last, it subclasses the dialog with DialogWindowProc.
 * ReleaseDialog undoes this: it removes the record, frees its GDI objects, restores the previous
 * procedure and renumbers. A dialog's number is its 1-based position in DialogList. That number is
 * stored in window properties and reassigned after every removal.
 */
#include "msgbox/dialog_skin.h"

#include <string>

#include "assets/assets.h"
#include "msgbox/control_families.h"
#include "msgbox/family_release.h"
#include "msgbox/skin_paint.h"

namespace radar {

namespace {

// One hook per thread: a box on the start-up worker and one on the user-interface thread
// each keep and remove their own.
thread_local HHOOK t_hook = nullptr;

constexpr int kTitleButtonWidth = 38;
constexpr int kTitleButtonHeight = 18;
constexpr int kStripHeight = 22;
constexpr int kExtraWidth = 6;

HRGN RoundRegionFor(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1, 5, 5);
}

} // namespace

void InstallDialogHook() {
    RemoveDialogHook();
    // Any hook already on this thread is removed first, so installing twice does not leave the
    // earlier hook in place.
    t_hook = SetWindowsHookExW(WH_CBT, MessageBoxHook, nullptr, GetCurrentThreadId());
}

bool DialogHookInstalled() {
    return t_hook != nullptr;
}

void RemoveDialogHook() {
    if (t_hook) UnhookWindowsHookEx(t_hook);
    t_hook = nullptr;
}

LRESULT CALLBACK MessageBoxHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        auto window = reinterpret_cast<HWND>(wParam);
        // The previous-procedure property is set at the end of SkinDialog, so a dialog activated
        // again is not skinned twice.
        if (ClassNameOf(window) == L"#32770" && !GetPropW(window, prop::kPreviousProc)) SkinDialog(window);
    }
    return CallNextHookEx(t_hook, code, wParam, lParam);
}

void SkinDialog(HWND window) {
    {
        std::lock_guard lock(EngineLock());
        // The duplicate check holds the lock only briefly. The window calls that follow run
        // without it.
        if (DialogList().Find(window)) return;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    // The width grows by the same 6 pixels that are passed to the control passes as extra width.
    MoveWindow(window, rect.left, rect.top, rect.right - rect.left + kExtraWidth, rect.bottom - rect.top, TRUE);
    SetWindowRgn(window, RoundRegionFor(window), TRUE); // the region now belongs to the window
    // The rectangle is read again so the width includes the added pixels.
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;

    auto record = std::make_unique<DialogSkinRecord>();
    record->window = window;
    record->closeButtonWanted = true;
    TitleButton close;
    close.width = kTitleButtonWidth;
    close.height = kTitleButtonHeight;
    close.picture = std::string(ClosePictureBytes());
    close.tooltip = "关闭";
    record->titleButtons.push_back(close);
    record->stripWidth = kTitleButtonWidth + (1 - 1) + 3;
    record->stripHeight = kStripHeight;
    // LayoutTitleButtons, called below, replaces this stripX with width - 36.
    record->stripX = width - 4 - record->stripWidth - 2;
    record->stripY = 0;

    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_SYSMENU);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, 0, LWA_ALPHA); // unseen until the fade-in

    int number = 0;
    {
        std::lock_guard lock(EngineLock());
        DialogSkinRecord* kept = record.get();
        // Append takes ownership and returns the new number. The raw pointer kept beforehand is
        // what is laid out.
        number = DialogList().Append(std::move(record));
        LayoutTitleButtons(*kept);
    }
    // The passes run without the engine lock and take it themselves.
    RunControlPasses(number, window, kExtraWidth);

    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogWindowProc)));
    // Setting this property is what MessageBoxHook checks before skinning a dialog.
    SetPropW(window, prop::kPreviousProc, reinterpret_cast<HANDLE>(previous));
    std::lock_guard lock(EngineLock());
    // Another thread's box may have closed meanwhile and moved this one up.
    SetIntProp(window, prop::kNumber, DialogList().NumberOf(window));
}

void LayoutTitleButtons(DialogSkinRecord& record) {
    RECT rect{};
    GetWindowRect(record.window, &rect);
    const int width = rect.right - rect.left;
    // Every title button gets the same 36 by 22 box at the right edge.
    record.stripX = width - 36;
    for (TitleButton& button : record.titleButtons) {
        button.x = static_cast<float>(width - 36);
        button.y = 0;
        button.w = 36;
        button.h = 22;
    }
}

int DialogHitTest(HWND window, LPARAM lParam) {
    RECT rect{};
    GetWindowRect(window, &rect);
    int stripX = 0;
    {
        std::lock_guard lock(EngineLock());
        // An unknown window keeps stripX at 0.
        if (DialogSkinRecord* record = DialogList().Find(window)) stripX = record->stripX;
    }
    const WindowBox box{rect.left, rect.top, rect.right, rect.bottom};
    // Casting to short keeps negative screen coordinates, such as on a monitor left of the primary
    // one, negative.
    return DialogHitCode(box, stripX, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

void RenumberDialogs() {
    std::lock_guard lock(EngineLock());
    DialogListType& list = DialogList();
    for (int n = 1; n <= list.Count(); ++n) {
        DialogSkinRecord* record = list.At(n);
        SetIntProp(record->window, prop::kNumber, n);
        for (HWND control : FamilyWindows(record->families))
            SetIntProp(control, prop::kDialogNumber, n);
    }
    for (auto& windows : EngineWindowLists())
        for (HWND window : windows) {
            int number = 0;
            // The loop stops at the first window in the chain that has a dialog number. When none
            // has one, the number is 0.
            for (HWND w = window; w && !number; w = GetParent(w)) // parents, then the root owner
                number = list.NumberOf(w);
            SetIntProp(window, prop::kDialogNumber, number);
        }
}

void ReleaseDialog(HWND window) {
    std::unique_ptr<DialogSkinRecord> record;
    {
        std::lock_guard lock(EngineLock());
        // The record is removed under the lock and freed after it is released.
        record = DialogList().Remove(window);
    }
    if (HANDLE menu = RemovePropW(window, prop::kDialogMenu)) DestroyMenu(static_cast<HMENU>(menu));
    if (record) {
        ReleaseFamilyObjects(record->families);
        if (record->surface) {
            // The bitmap that was displaced is selected back in before the DC is deleted. The
            // surface bitmap itself is deleted separately below.
            SelectObject(record->surface, GetPropW(window, prop::kSurfaceDisplaced));
            DeleteDC(record->surface);
            record->surface = nullptr;
        }
        if (HANDLE bitmap = GetPropW(window, prop::kSurfaceBitmap)) DeleteObject(bitmap);
        if (record->base) ReleaseMemoryDc(record->base);
        record->base = nullptr;
        for (MemoryDcSlot& slot : record->familyDcs) {
            if (!slot.dc) continue;
            // When ReleaseMemoryDc does not take the DC, it is freed by hand: the displaced object
            // is selected back, the bitmap that comes out is deleted, then the DC.
            if (!ReleaseMemoryDc(slot.dc)) {
                HGDIOBJ bitmap = SelectObject(slot.dc, slot.displaced);
                if (bitmap) DeleteObject(bitmap);
                DeleteDC(slot.dc);
            }
            slot = {};
        }
    }
    RemovePropW(window, prop::kSurfaceDisplaced);
    RemovePropW(window, prop::kSurfaceBitmap);
    RemovePropW(window, prop::kNumber);
    // The previous procedure is restored only if one was stored.
    if (auto previous = reinterpret_cast<LONG_PTR>(RemovePropW(window, prop::kPreviousProc)))
        SetWindowLongPtrW(window, GWLP_WNDPROC, previous);
    // Removing a dialog shifts each later dialog down by one, and this updates their properties.
    RenumberDialogs();
}

HDC DialogSurface(HWND window) {
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = DialogList().Find(window);
    // Gives null for a window that is not skinned.
    return record ? record->surface : nullptr;
}

} // namespace radar
