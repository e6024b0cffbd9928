#pragma once
// The machinery every control family shares: the passes that SkinDialog runs in order,
// registering a control (record, properties, subclassing), the control's font, the hover
// rule, and the compositing of a control's paint with the dialog's surface.
#include <windows.h>

#include <string>
#include <vector>

#include "gdiplus/plus_graphics.h"
#include "msgbox/skin_engine.h"

namespace radar {

// One pass: (dialog number, parent window, extra width for text statics).
using ControlPass = void (*)(int dialogNumber, HWND parent, int extraWidth);

// The passes in the order SkinDialog runs them. A family that is not built yet leaves its
// slot empty and registers nothing.
enum class PassSlot {
    PushButtons,    // 1
    CheckAndRadio,  // 2
    EditsAndCombos, // 3
    TrackBars,      // 4
    ProgressBars,   // 5
    Lists,          // 6
    UpDowns,        // 7
    Headers,        // 8
    Statics,        // 9
    Toolbars,       // 10
};
inline constexpr int kPassCount = 10;
ControlPass* ControlPasses(); // the table, kPassCount slots
void RunControlPasses(int dialogNumber, HWND parent, int extraWidth);

// Direct children of the parent of that window class (FindWindowEx order).
std::vector<HWND> DirectChildren(HWND parent, const wchar_t* className);
std::wstring ClassNameOf(HWND window);

// The control's font as GDI+ sees it: "宋体" 12 regular when it has none.
ControlFont ControlFontInfo(HWND control);

// Registers the control in a family list (reusing an empty first record), sets its
// "Hw_lbID" (number in the family) and "Hw_FuID" (dialog number), and subclasses it with
// the family's procedure, keeping the previous one in the record and in "Hw_hProc".
// Call with EngineLock held. Returns the control's number in its family.
template <class Record>
int RegisterControl(std::vector<Record>& family, Record record, int dialogNumber, WNDPROC familyProc) {
    size_t index = family.size();
    if (!family.empty() && family.front().window == nullptr) index = 0;
    if (index == family.size()) family.push_back(Record{});
    family[index] = std::move(record);
    const int number = static_cast<int>(index + 1);
    HWND window = family[index].window;
    SetIntProp(window, prop::kNumber, number);
    SetIntProp(window, prop::kDialogNumber, dialogNumber);
    auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(familyProc)));
    family[index].previousProc = previous;
    SetPropW(window, prop::kPreviousProc, reinterpret_cast<HANDLE>(previous));
    return number;
}

template <class Record> bool IsRegistered(const std::vector<Record>& family, HWND window) {
    for (const Record& record : family)
        if (record.window == window) return true;
    return false;
}

// Passes a message to the procedure a subclassed window had before.
LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A family procedure's WM_NCDESTROY: removes the control's three properties, then lets
// the previous procedure finish the window.
LRESULT ForgetControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The hover rule: on WM_MOUSEMOVE asks for WM_MOUSELEAVE and records the control under the
// pointer; true when the control must be repainted hot (it was not the last drawn hot).
bool HoverMove(HWND control, int number, int family);
// On WM_MOUSELEAVE: forgets the last drawn hot control.
void HoverLeave(HWND control);

// A control's paint on a copy of the dialog's background under it: the constructor fetches
// the background into a memory DC of the control's size; Graphics() draws on it;
// Finish copies the result to the target DC and back into the dialog's surface, and
// releases the memory DC.
class ControlCanvas {
public:
    explicit ControlCanvas(HWND control);
    ~ControlCanvas();
    ControlCanvas(const ControlCanvas&) = delete;
    ControlCanvas& operator=(const ControlCanvas&) = delete;

    bool Valid() const { return dc_ != nullptr; }
    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    PlusGraphics& Graphics() { return graphics_; }
    // Copies to target (null: no target) and, when writeBack, into the dialog's surface.
    void Finish(HDC target, bool writeBack = true);

private:
    HWND control_;
    HDC dc_ = nullptr;
    int width_ = 0, height_ = 0;
    POINT offset_{}; // the control's place in the dialog's window
    HDC surface_ = nullptr;
    HDC base_ = nullptr;
    PlusGraphics graphics_;
    bool finished_ = false;
};

// A control's text colour ("Kj_Ztys"; black when absent).
COLORREF ControlTextColour(HWND control);

} // namespace radar
