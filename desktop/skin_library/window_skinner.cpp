#include "desktop/skin_library/window_skinner.h"

#include "desktop/skin_library/control_painter.h"
#include "desktop/skin_library/frame_painter.h"
#include "desktop/skin_library/skin_state.h"

namespace radar::skin {
namespace {

constexpr wchar_t kRecordProperty[] = L"RadarSkinWindow";

HHOOK g_hook = nullptr;
DWORD g_thread = 0;

// The records of the skinning thread's windows by handle, in front of their property: reading
// a property is a round trip to the window server under Wine (some 50 us on a busy machine),
// and the record is looked up on every message a skinned window gets. The property stays the
// record of truth; a slot is filled when a record is made or read, and emptied when it goes.
struct CachedRecord {
    HWND hwnd;
    WindowRecord* record;
};
constexpr unsigned kCacheSlots = 256;
CachedRecord g_cache[kCacheSlots];

CachedRecord* CacheSlot(HWND hwnd) {
    if (GetCurrentThreadId() != g_thread) return nullptr; // only the skinning thread uses it
    const auto value = reinterpret_cast<UINT_PTR>(hwnd);
    return &g_cache[((value >> 1) ^ (value >> 16)) % kCacheSlots];
}

void Remember(HWND hwnd, WindowRecord* record) {
    if (CachedRecord* slot = CacheSlot(hwnd)) *slot = {hwnd, record};
}

void Forget(HWND hwnd) {
    CachedRecord* slot = CacheSlot(hwnd);
    if (slot && slot->hwnd == hwnd) *slot = {nullptr, nullptr};
}

// The record as the property holds it, remembered.
WindowRecord* RecordInProperty(HWND hwnd) {
    auto* record = static_cast<WindowRecord*>(GetPropW(hwnd, kRecordProperty));
    if (record) Remember(hwnd, record);
    return record;
}

bool SameText(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b) {
        wchar_t x = *a >= L'A' && *a <= L'Z' ? *a + 32 : *a;
        wchar_t y = *b >= L'A' && *b <= L'Z' ? *b + 32 : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

bool ClassIs(HWND hwnd, const wchar_t* name) {
    wchar_t buffer[64];
    if (GetClassNameW(hwnd, buffer, 64) <= 0) return false;
    return SameText(buffer, name);
}

bool InsideMessageBox(HWND hwnd) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return ClassIs(hwnd, L"#32770") || (root && ClassIs(root, L"#32770"));
}

// The kind of skinning a window gets, or false for a window we leave alone.
bool KindFor(HWND hwnd, DWORD style, HWND parent, WindowKind& kind) {
    if (!(style & WS_CHILD)) {
        if (ClassIs(hwnd, L"#32770") || (parent && InsideMessageBox(parent))) return false;
        // Only the program's own top-level windows: captioned ones and plain popups whose class
        // asks for the face colour. Menus, tooltips and the like have classes of their own.
        if ((style & WS_CAPTION) == WS_CAPTION) {
            kind = WindowKind::TopLevel;
            return true;
        }
        const auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
        if (brush == reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1) || brush == GetSysColorBrush(COLOR_BTNFACE)) {
            kind = WindowKind::TopLevel;
            return true;
        }
        return false;
    }
    if (parent && InsideMessageBox(parent)) return false;
    if (ClassIs(hwnd, L"Button")) {
        const DWORD type = style & BS_TYPEMASK;
        if ((type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) || (style & (BS_BITMAP | BS_ICON))) return false;
        kind = WindowKind::PushButton;
        return true;
    }
    if (ClassIs(hwnd, L"Edit")) {
        kind = WindowKind::Edit;
        return true;
    }
    if (ClassIs(hwnd, L"SysListView32")) {
        kind = WindowKind::ListView;
        return true;
    }
    if (ClassIs(hwnd, L"SysHeader32")) {
        kind = WindowKind::Header;
        return true;
    }
    return false;
}

LRESULT CALLBACK SkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* record = RecordOf(hwnd);
    if (!record) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Put the previous procedure back so whatever runs after us sees no dangling record.
        WNDPROC previous = record->previous;
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == SkinProc)
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(hwnd, kRecordProperty);
        Forget(hwnd);
        Release(record);
        return CallWindowProcW(previous, hwnd, message, wParam, lParam);
    }
    const Theme* theme = CurrentTheme();
    if (theme) {
        bool handled = false;
        LRESULT result = 0;
        switch (record->kind) {
        case WindowKind::TopLevel:
            result = TopLevelMessage(hwnd, *record, *theme, message, wParam, lParam, handled);
            break;
        case WindowKind::PushButton:
            result = PushButtonMessage(hwnd, *record, *theme, message, wParam, lParam, handled);
            break;
        case WindowKind::Edit:
        case WindowKind::ListView:
            result = BorderedMessage(hwnd, *record, *theme, message, wParam, lParam, handled);
            break;
        case WindowKind::Header:
            result = HeaderMessage(hwnd, *record, *theme, message, wParam, lParam, handled);
            break;
        }
        if (handled) return result;
    }
    return CallPrevious(hwnd, *record, message, wParam, lParam);
}

// Skins one window (once) and brings it up to the skin in use.
void Skin(HWND hwnd, DWORD style, HWND parent, bool creating) {
    // From the property: a remembered record of a window that went away unseen (its handle
    // now another window's) must not count.
    Forget(hwnd);
    WindowRecord* record = RecordInProperty(hwnd);
    if (!record) {
        WindowKind kind;
        if (!KindFor(hwnd, style, parent, kind)) return;
        record = static_cast<WindowRecord*>(Allocate(sizeof(WindowRecord)));
        if (!record) return;
        record->kind = kind;
        record->framed = kind == WindowKind::TopLevel && (style & WS_CAPTION) == WS_CAPTION;
        record->active = GetActiveWindow() == hwnd;
        if (!SetPropW(hwnd, kRecordProperty, record)) {
            Release(record);
            return;
        }
        record->previous =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SkinProc)));
        if (!record->previous) {
            RemovePropW(hwnd, kRecordProperty);
            Release(record);
            return;
        }
        Remember(hwnd, record);
    }
    // A window being created gets its colours and outline from its own first messages.
    if (creating) return;
    if (const Theme* theme = CurrentTheme()) Restyle(hwnd, *record, *theme);
}

BOOL CALLBACK SkinChild(HWND hwnd, LPARAM) {
    Skin(hwnd, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), GetParent(hwnd), false);
    return TRUE;
}

BOOL CALLBACK SkinTopLevel(HWND hwnd, LPARAM) {
    Skin(hwnd, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), nullptr, false);
    if (!InsideMessageBox(hwnd)) EnumChildWindows(hwnd, SkinChild, 0);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && CurrentTheme()) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        const auto hwnd = reinterpret_cast<HWND>(wParam);
        Skin(hwnd, static_cast<DWORD>(create->lpcs->style), create->lpcs->hwndParent, true);
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

} // namespace

WindowRecord* RecordOf(HWND hwnd) {
    const CachedRecord* slot = CacheSlot(hwnd);
    if (slot && slot->hwnd == hwnd) return slot->record;
    return RecordInProperty(hwnd);
}

LRESULT CallPrevious(HWND hwnd, const WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(record.previous, hwnd, message, wParam, lParam);
}

bool SkinCallingThread() {
    if (!g_hook) {
        g_thread = GetCurrentThreadId();
        g_hook = SetWindowsHookExW(WH_CBT, CreationHook, nullptr, g_thread);
        if (!g_hook) return false;
    }
    EnumThreadWindows(g_thread, SkinTopLevel, 0);
    return true;
}

} // namespace radar::skin
