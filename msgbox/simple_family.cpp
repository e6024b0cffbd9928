/*
 * Registers controls of the plain-record families in a dialog's family lists and gives controls
 * the skin draws whole one shared message handler. RegisterSimpleControl picks the family vector
 * through a member pointer, so one function serves every such family. DrawnControlMessage forwards
 * messages to the previous procedure and repaints through the painter it is given.
 */
#include "msgbox/simple_family.h"

#include "msgbox/control_families.h"
#include "msgbox/edit_family.h"

namespace radar {

// The lock is held across the lookup and the registration so no other thread can renumber dialogs
// in between. An unknown dialog number or a control already in the list gives 0.
int RegisterSimpleControl(int dialogNumber, HWND control, SimpleList list, WNDPROC procedure) {
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = DialogList().At(dialogNumber);
    if (!record || IsRegistered(record->families.*list, control)) return 0;
    SimpleControlRecord entry;
    entry.window = control;
    return RegisterControl(record->families.*list, entry, dialogNumber, procedure);
}

void RepaintControl(HWND control, int family, ControlPainter painter) {
    HDC dc = GetDC(control);
    painter(control, dc, CurrentState(control, family));
    ReleaseDC(control, dc);
}

LRESULT DrawnControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int family,
                            ControlPainter painter) {
    switch (message) {
    // The system handles the move first, and the control is repainted only when HoverMove returns
    // true.
    case WM_MOUSEMOVE: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        if (HoverMove(window, static_cast<int>(IntProp(window, prop::kNumber)), family))
            RepaintControl(window, family, painter);
        return result;
    }
    case WM_MOUSELEAVE: {
        HoverLeave(window);
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        RepaintControl(window, family, painter);
        return result;
    }
    case WM_WINDOWPOSCHANGING:
    case WM_MOVE:
        InvalidateRect(window, nullptr, FALSE);
        return CallPrevious(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        painter(window, dc, CurrentState(window, family));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT: {
        LRESULT result = CallPrevious(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    // Returning without the previous procedure leaves the non-client area undrawn.
    case WM_NCPAINT:
        return 0;
    default:
        return CallPrevious(window, message, wParam, lParam);
    }
}

} // namespace radar
