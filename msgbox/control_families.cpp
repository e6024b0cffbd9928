/*
 * Holds the shared machinery used by every control family. The pass table is a function-static
 * array whose slots families fill; RunControlPasses calls the filled slots in slot order.
 * Subclassed controls reach their previous procedure through a window property, and ForgetControl
 * removes that property along with the control's numbers. Hover tracking keeps the last control
 * drawn hot in the dialog record's HoverState. The pointer moves set it and a matching leave
 * clears it. ControlCanvas is built, drawn on, then finished: the constructor copies the dialog
 * background under the control, and Finish writes the result out.
 */
#include "msgbox/control_families.h"

#include "gdiplus/plus_font.h"
#include "msgbox/skin_paint.h"
#include "win/code_page.h"

namespace radar {

ControlPass* ControlPasses() {
    // The array is zero-initialised, so slots no family has filled stay null and are skipped.
    static ControlPass passes[kPassCount] = {};
    return passes;
}

void RunControlPasses(int dialogNumber, HWND parent, int extraWidth) {
    for (int i = 0; i < kPassCount; ++i)
        if (ControlPass pass = ControlPasses()[i]) pass(dialogNumber, parent, extraWidth);
}

std::vector<HWND> DirectChildren(HWND parent, const wchar_t* className) {
    std::vector<HWND> children;
    // FindWindowExW with a parent searches only its direct children. Each call continues after the
    // previous match.
    for (HWND child = FindWindowExW(parent, nullptr, className, nullptr); child;
         child = FindWindowExW(parent, child, className, nullptr))
        children.push_back(child);
    return children;
}

std::wstring ClassNameOf(HWND window) {
    wchar_t name[256] = {};
    // Allows at most 255 characters. A failed call returns 0, which gives an empty string.
    int n = GetClassNameW(window, name, 255);
    return std::wstring(name, n > 0 ? static_cast<size_t>(n) : 0);
}

ControlFont ControlFontInfo(HWND control) {
    // These defaults are returned when the control has no font or GDI+ cannot build one from it.
    ControlFont info{"宋体", 12, 0};
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (!font) return info;
    HDC dc = GetDC(control);
    PlusFont plusFont;
    if (plusFont.CreateFromDcAndFont(dc, font)) {
        float size = plusFont.Size();
        // A size of zero (within 1e-7) falls back to 12. Nonzero sizes, negative ones included,
        // are kept.
        info.size = (size > 1e-7f || size < -1e-7f) ? size : 12;
        info.style = plusFont.Style();
        PlusFontFamily family;
        if (plusFont.GetFamily(family)) {
            std::string name = family.FamilyName();
            if (!name.empty()) info.name = name;
        }
    }
    ReleaseDC(control, dc);
    return info;
}

LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without the property, the message goes to DefWindowProcW.
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, prop::kPreviousProc));
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

LRESULT ForgetControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // RemovePropW returns the value it removes, so the previous procedure is read and cleared in
    // one call. The properties are gone before that procedure sees the message.
    auto previous = reinterpret_cast<WNDPROC>(RemovePropW(window, prop::kPreviousProc));
    RemovePropW(window, prop::kNumber);
    RemovePropW(window, prop::kDialogNumber);
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

bool HoverMove(HWND control, int number, int family) {
    // Leave tracking is requested on every move. It is still in place when the control has no
    // dialog record and the function returns false.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, control, 0};
    TrackMouseEvent(&track);
    DialogSkinRecord* record = RecordOfControl(control);
    if (!record) return false;
    HoverState& hover = record->hover;
    hover.underPointer = number;
    // Example: a second move over button 2 returns false. Moving on to edit 2 returns true,
    // because numbers restart in each family and only the family code differs.
    const bool repaint = hover.lastDrawnHot != number || hover.lastHotFamily != family;
    hover.lastDrawnHot = number;
    hover.lastHotFamily = family;
    return repaint;
}

namespace {
// The hover family code of the list that holds the control, -1 when none does.
int HoverFamilyOf(const FamilyLists& lists, HWND control) {
    auto holds = [control](const auto& family) {
        for (const auto& record : family)
            if (record.window == control) return true;
        return false;
    };
    // The lists are scanned in this order, and the first one holding the control decides the code.
    if (holds(lists.buttons)) return kFamilyButton;
    if (holds(lists.edits)) return kFamilyEdit;
    if (holds(lists.trackBars)) return kFamilyTrackBar;
    if (holds(lists.combos)) return kFamilyCombo;
    if (holds(lists.progressBars)) return 4;
    if (holds(lists.lists)) return 6;
    if (holds(lists.upDowns)) return kFamilyUpDown;
    if (holds(lists.headers)) return kFamilyHeader;
    return -1;
}
} // namespace

void HoverLeave(HWND control) {
    std::lock_guard lock(EngineLock());
    DialogSkinRecord* record = RecordOfControl(control);
    if (!record) return;
    // The leave may come after the pointer's first move over the next control (Wine sends
    // it late): only the control still recorded as drawn hot is forgotten, or the next
    // move would repaint the new one hot a second time.
    HoverState& hover = record->hover;
    if (hover.lastDrawnHot == IntProp(control, prop::kNumber) &&
        hover.lastHotFamily == HoverFamilyOf(record->families, control))
        hover.lastDrawnHot = 0;
}

COLORREF ControlTextColour(HWND control) {
    return static_cast<COLORREF>(IntProp(control, prop::kTextColour));
}

ControlCanvas::ControlCanvas(HWND control) : control_(control) {
    RECT client{};
    GetClientRect(control, &client);
    // The client rectangle starts at (0, 0), so its right and bottom edges are the width and
    // height.
    width_ = client.right;
    height_ = client.bottom;
    dc_ = CreateRegisteredMemoryDc(width_, height_);
    // Without a memory DC the canvas is invalid and no graphics object is created.
    if (!dc_) return;
    if (DialogSkinRecord* record = RecordOfControl(control)) {
        surface_ = record->surface;
        // The base DC is preferred as the background source; the surface is used when there is
        // none.
        base_ = record->base ? record->base : record->surface;
        RECT dialogRect{};
        GetWindowRect(record->window, &dialogRect);
        // The client area's place in the dialog's window, which the surface covers whole.
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        // Example: a dialog window at (100, 100) and a client origin at screen (130, 160) give an
        // offset of (30, 60).
        offset_ = {origin.x - dialogRect.left, origin.y - dialogRect.top};
    }
    if (base_) BitBlt(dc_, 0, 0, width_, height_, base_, offset_.x, offset_.y, SRCCOPY);
    graphics_.CreateFromHdc(dc_);
}

void ControlCanvas::Finish(HDC target, bool writeBack) {
    // Repeated calls, and calls on an invalid canvas, do nothing.
    if (!dc_ || finished_) return;
    finished_ = true;
    // GDI+ drawing is released before the DC is copied, so it has reached the bitmap first.
    graphics_.Release();
    if (target) BitBlt(target, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    if (!writeBack || !surface_) return;
    // The control's own visible children keep what the surface holds for them.
    POINT origin{0, 0};
    ClientToScreen(control_, &origin);
    for (HWND child = GetWindow(control_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT r{};
        GetWindowRect(child, &r);
        // The child's screen rectangle is moved into surface coordinates: subtract the control's
        // client origin, then add the control's offset.
        ExcludeClipRect(surface_, offset_.x + r.left - origin.x, offset_.y + r.top - origin.y,
                        offset_.x + r.right - origin.x, offset_.y + r.bottom - origin.y);
    }
    BitBlt(surface_, offset_.x, offset_.y, width_, height_, dc_, 0, 0, SRCCOPY);
    // Clears the exclusions so later writes to the surface are not clipped by them.
    SelectClipRgn(surface_, nullptr);
}

ControlCanvas::~ControlCanvas() {
    // This release also covers canvases that were never finished.
    graphics_.Release();
    if (dc_) ReleaseMemoryDc(dc_);
}

} // namespace radar
