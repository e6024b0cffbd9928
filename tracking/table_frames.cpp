#include "tracking/table_frames.h"

#include <commctrl.h>

#include <algorithm>

#include "win/phase_timer.h"

namespace radar {

TableFrames::TableFrames(HWND table) : table_(table), lastFrame_(GetTickCount()), lastWholeFrame_(lastFrame_) {
    if (table_) SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
}

TableFrames::~TableFrames() {
    Finish();
}

void TableFrames::Touched(int row) {
    firstTouched_ = firstTouched_ < 0 ? row : std::min(firstTouched_, row);
}

void TableFrames::Finish() {
    if (finished_ || !table_ || !IsWindow(table_)) return;
    finished_ = true;
    ScopedPhase phase(TimePhase::TableAndPainting);
    // Redrawing on invalidates the whole table.
    SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
    UpdateWindow(table_);
}

void TableFrames::Frame() {
    if (finished_ || !table_ || GetTickCount() - lastFrame_ < interval_) return;
    Show();
}

void TableFrames::Show() {
    if (!IsWindow(table_)) return;
    ScopedPhase phase(TimePhase::TableAndPainting);
    const DWORD start = GetTickCount();
    const int top = static_cast<int>(SendMessageW(table_, LVM_GETTOPINDEX, 0, 0));
    const int selected =
        static_cast<int>(SendMessageW(table_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const bool whole = start - lastWholeFrame_ >= kWholeFrameMs || top != lastTop_ || selected != lastSelected_;
    // Redrawing on brings the scroll bar up to date and invalidates the whole table.
    SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
    if (!whole) {
        // Only the written rows that are in view can look different.
        ValidateRect(table_, nullptr);
        const int perPage = static_cast<int>(SendMessageW(table_, LVM_GETCOUNTPERPAGE, 0, 0));
        if (firstTouched_ >= 0 && firstTouched_ <= top + perPage) {
            RECT client{}, row{};
            GetClientRect(table_, &client);
            row.left = LVIR_BOUNDS;
            const int from = std::max(firstTouched_, top);
            if (SendMessageW(table_, LVM_GETITEMRECT, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&row)))
                client.top = std::max(client.top, row.top);
            InvalidateRect(table_, &client, TRUE);
        }
    } else {
        lastWholeFrame_ = start;
    }
    UpdateWindow(table_);
    SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
    firstTouched_ = -1;
    lastTop_ = top;
    lastSelected_ = selected;
    lastFrame_ = GetTickCount();
    interval_ = std::max<DWORD>(kMinFrameMs, 19 * (lastFrame_ - start));
}

} // namespace radar
