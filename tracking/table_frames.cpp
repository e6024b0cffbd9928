#include "tracking/table_frames.h"

#include <commctrl.h>

#include <algorithm>

#include "win/handle.h"
#include "win/message_pump.h"
#include "win/phase_timer.h"

namespace radar {

TableFrames::TableFrames(HWND table) : table_(table), lastFrame_(GetTickCount()), lastWholeFrame_(lastFrame_) {
    if (table_) SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
}

TableFrames::~TableFrames() {
    SetWaitingWork(nullptr);
    if (finished_ || !table_ || !IsWindow(table_)) return;
    // Redrawing on invalidates the whole table; the message loop paints it.
    SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
}

void TableFrames::Hold() {
    if (!redrawOn_ || finished_ || !IsWindow(table_)) return;
    SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
    redrawOn_ = false;
}

void TableFrames::Touched(int row) {
    firstTouched_ = firstTouched_ < 0 ? row : std::min(firstTouched_, row);
}

HWND TableFrames::Header() const {
    return reinterpret_cast<HWND>(SendMessageW(table_, LVM_GETHEADER, 0, 0));
}

void TableFrames::RedrawOn() {
    if (redrawOn_) return;
    // Redrawing on brings the scroll bars up to date and invalidates the whole table; the bands
    // are painted one by one instead. Meanwhile the table is not drawable (the system's redraw
    // flag is off as well as the list's), so that the list's update of its scroll bars, which
    // under Wine draws them twice over, draws nothing: they are drawn once a frame, as a step
    // of their own (redrawing goes off and on again whenever rows are written during a frame).
    // Turning the system's flag off drops what was waiting to be painted, the border and scroll
    // bars included (they have their step); the header gets it back.
    HWND header = Header();
    const bool headerDue = header && GetUpdateRect(header, nullptr, FALSE);
    DefWindowProcW(table_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
    if (!measured_) MeasureRows();
    DefWindowProcW(table_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(table_, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
    if (headerDue) InvalidateRect(header, nullptr, TRUE);
    redrawOn_ = true;
}

void TableFrames::MeasureRows() {
    // The list works out its rows' sizes and scroll ranges at its first paint with rows, and
    // there places its header and draws its scroll bars again (under Wine several times, each
    // a long round of requests to the window server). A print of nothing, while the table is
    // not drawable, lets it do that work here and draw nothing.
    measured_ = true;
    MemoryDc dc(CreateCompatibleDC(nullptr));
    RegionHandle nothing(CreateRectRgn(0, 0, 0, 0));
    if (!dc || !nothing) return;
    SelectClipRgn(dc.Get(), nothing.Get());
    SendMessageW(table_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
}

void TableFrames::PlanBands(int fromRow, bool whole) {
    bands_.clear();
    RECT client{};
    GetClientRect(table_, &client);
    const int top = static_cast<int>(SendMessageW(table_, LVM_GETTOPINDEX, 0, 0));
    RECT first{};
    first.left = LVIR_BOUNDS;
    const bool measured =
        SendMessageW(table_, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first)) != 0;
    if (!measured || first.bottom <= first.top) {
        // No rows: the whole table (its empty area) in one band.
        if (whole || fromRow >= 0) bands_.push_back(client);
        return;
    }
    const int rowHeight = first.bottom - first.top;
    int y = whole ? client.top : std::max<int>(client.top, first.top + (std::max(fromRow, top) - top) * rowHeight);
    if (!whole && fromRow < 0) return;
    if (whole && first.top > client.top) {
        // The part above the first row, below the header: the header paints itself, and a band
        // over it would repaint it too, in the same step.
        LONG below = client.top;
        HWND header = Header();
        RECT headerRect{};
        if (header && IsWindowVisible(header) && GetWindowRect(header, &headerRect)) {
            MapWindowPoints(nullptr, table_, reinterpret_cast<POINT*>(&headerRect), 2);
            below = std::clamp<LONG>(headerRect.bottom, client.top, first.top);
        }
        if (first.top > below) bands_.push_back(RECT{client.left, below, client.right, static_cast<LONG>(first.top)});
        y = first.top;
    }
    while (y < client.bottom) {
        const int next = std::min<int>(client.bottom, y + kBandRows * rowHeight);
        bands_.push_back(RECT{client.left, static_cast<LONG>(y), client.right, static_cast<LONG>(next)});
        y = next;
    }
}

void TableFrames::Frame() {
    if (finished_ || !table_ || !bands_.empty() || GetTickCount() - lastFrame_ < interval_) return;
    if (!IsWindow(table_)) return;
    ScopedPhase phase(TimePhase::TableAndPainting);
    frameStart_ = GetTickCount();
    painting_ = 0;
    const int top = static_cast<int>(SendMessageW(table_, LVM_GETTOPINDEX, 0, 0));
    const int selected =
        static_cast<int>(SendMessageW(table_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const bool whole = frameStart_ - lastWholeFrame_ >= kWholeFrameMs || top != lastTop_ || selected != lastSelected_;
    if (whole) lastWholeFrame_ = frameStart_;
    // Only the written rows that are in view can look different; the scroll bar is brought up
    // to date by the first step in any case.
    PlanBands(firstTouched_, whole);
    frameDue_ = true;
    if (bands_.empty()) bands_.push_back(RECT{0, 0, 0, 0});
    NoteStep(whole ? "whole frame planned" : "frame planned");
    firstTouched_ = -1;
    lastTop_ = top;
    lastSelected_ = selected;
    SetWaitingWork([this] { return PaintStep(); });
}

bool TableFrames::PaintStep() {
    if (bands_.empty() || !IsWindow(table_)) {
        bands_.clear();
        return false;
    }
    ScopedPhase phase(TimePhase::TableAndPainting);
    NoteStep("band");
    const DWORD start = GetTickCount();
    if (!redrawOn_) {
        // Turning redraw on (the scroll bar's update) is a step of its own.
        NoteStep("redraw on");
        RedrawOn();
        painting_ += GetTickCount() - start;
        return true;
    }
    if (frameDue_) {
        NoteStep("border and scroll bars");
        frameDue_ = false;
        SendMessageW(table_, WM_NCPAINT, 1, 0);
        painting_ += GetTickCount() - start;
        return true;
    }
    const RECT band = bands_.front();
    bands_.erase(bands_.begin());
    if (band.bottom > band.top) {
        InvalidateRect(table_, &band, TRUE);
        UpdateWindow(table_);
    }
    painting_ += GetTickCount() - start;
    if (!bands_.empty()) return true;
    if (!finished_) {
        SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
        redrawOn_ = false;
    }
    lastFrame_ = GetTickCount();
    interval_ = std::max<DWORD>(kMinFrameMs, 19 * painting_);
    return false;
}

void TableFrames::Finish() {
    if (finished_ || !table_ || !IsWindow(table_)) return;
    ScopedPhase phase(TimePhase::TableAndPainting);
    NoteStep("last frame planned");
    RedrawOn();
    finished_ = true;
    PlanBands(0, true);
    frameDue_ = true;
    SetWaitingWork([this] { return PaintStep(); });
}

void TableFrames::Complete() {
    while (HasWaitingWork() && !bands_.empty()) {
        RunWaitingWorkStep();
        ProcessPendingMessages();
    }
    SetWaitingWork(nullptr);
}

} // namespace radar
